#include "analysis/smith_chart.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string_view>
#include <utility>

#include "analysis/svg_plot.h"
#include "analysis/svg_writer.h"
#include "analysis/touchstone.h"

namespace strav {
namespace {

// The page, the chart's centre and radius, in pixels.
constexpr double kWidth = 840;
constexpr double kChartHeight = 730;
constexpr double kCentreX = 420;
constexpr double kCentreY = 380;
constexpr double kRadius = 270;
constexpr double kCaptionLine = 15;
constexpr double kPi = 3.14159265358979323846;

constexpr double kResistances[] = {0.2, 0.5, 1, 2, 5};
constexpr double kReactances[] = {0.2, 0.5, 1, 2, 5};

// The curve between two rows: at least this many points over the sweep, then halved gaps until
// neighbours lie this close on the page (or the frequencies can be told apart no further).
constexpr std::size_t kFirstCurvePoints = 512;
constexpr double kCurveStep = 3;
constexpr int kRefinements = 12;
constexpr std::size_t kMostCurvePoints = 20000;

constexpr double kMarkerLabelSize = 11;

using Point = std::pair<double, double>;

Point onPage(std::complex<double> gamma) {
  return {kCentreX + kRadius * gamma.real(), kCentreY - kRadius * gamma.imag()};
}

double distance(Point a, Point b) {
  return std::hypot(a.first - b.first, a.second - b.second);
}

std::complex<double> reflectionOfNormalised(std::complex<double> z) {
  return (z - 1.0) / (z + 1.0);
}

/// The arc of constant normalised reactance x: z = r + jx for r from 0 to far beyond 1.
std::vector<Point> reactanceArc(double x) {
  std::vector<Point> points;
  points.push_back(onPage(reflectionOfNormalised({0, x})));
  for (double r = 0.01; r < 2e3; r *= 1.08) points.push_back(onPage(reflectionOfNormalised({r, x})));
  points.push_back(onPage({1, 0}));
  return points;
}

/// S11 at f between two rows, the impedance taken linearly in f: where a resonance found between
/// them by the same interpolation of X1 lies (on the real axis of the chart).
std::complex<double> between(const SweepRow& a, const SweepRow& b, double f, double z0) {
  const double share = b.f_MHz == a.f_MHz ? 0.0 : (f - a.f_MHz) / (b.f_MHz - a.f_MHz);
  const std::complex<double> za = a.view->Z1_ohm;
  const std::complex<double> zb = b.view->Z1_ohm;
  const std::complex<double> z = za + share * (zb - za);
  return (z - z0) / (z + z0);
}

// ---- The curve ----

struct CurvePoint {
  double f;
  std::complex<double> gamma;
};

/// Adds the rows that went through to the curve, in order of frequency.
void addToCurve(std::vector<CurvePoint>& curve, const std::vector<SweepRow>& rows, double z0) {
  for (const SweepRow& row : rows)
    if (row.ok()) curve.push_back({row.view->f_MHz, reflectionOfView(*row.view, z0)});
  std::stable_sort(curve.begin(), curve.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.f < b.f; });
  curve.erase(std::unique(curve.begin(), curve.end(),
                          [](const CurvePoint& a, const CurvePoint& b) { return a.f == b.f; }),
              curve.end());
}

/// A frequency strictly between a and b at `share` of the way, or none when a double holds none
/// there.
std::optional<double> frequencyBetween(double a, double b, double share) {
  const double f = a + share * (b - a);
  if (!(f > a && f < b)) return std::nullopt;
  return f;
}

/// The stub's own path between the rows: further frequencies evaluated until the curve's points
/// lie a few pixels apart, or the model's precision tells no frequency between them.
std::vector<CurvePoint> evaluatedCurve(const std::vector<SweepRow>& good, double z0,
                                       const SweepEvaluator& evaluate) {
  std::vector<CurvePoint> curve;
  addToCurve(curve, good, z0);
  if (curve.size() < 2) return curve;
  // First evenly between the rows, so that no turn round the chart falls between two points
  // that happen to lie close together.
  std::vector<double> more;
  const std::size_t gaps = curve.size() - 1;
  const std::size_t perGap = std::min<std::size_t>(64, (kFirstCurvePoints + gaps - 1) / gaps);
  for (std::size_t i = 0; i < gaps; ++i)
    for (std::size_t k = 1; k < perGap; ++k)
      if (const auto f = frequencyBetween(curve[i].f, curve[i + 1].f,
                                          static_cast<double>(k) / static_cast<double>(perGap)))
        more.push_back(*f);
  for (int round = 0; !more.empty(); ++round) {
    const std::size_t before = curve.size();
    addToCurve(curve, evaluate(more), z0);
    more.clear();
    // A round that added nothing: the model's frequencies (singles, say) are used up here.
    if (round == kRefinements || curve.size() >= kMostCurvePoints || curve.size() == before)
      break;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i)
      if (distance(onPage(curve[i].gamma), onPage(curve[i + 1].gamma)) > kCurveStep)
        if (const auto f = frequencyBetween(curve[i].f, curve[i + 1].f, 0.5)) more.push_back(*f);
  }
  return curve;
}

/// Without the stub at hand: a lossless stub's S11 turns clockwise along the rim as f rises
/// (its reactance only rises with f, Foster's reactance theorem), so two rows on the rim are
/// joined along it; other rows by a straight line.
std::vector<Point> rimCurve(const std::vector<SweepRow>& good, double z0) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < good.size(); ++i) {
    const std::complex<double> gamma = reflectionOfView(*good[i].view, z0);
    if (i > 0 && good[i].view->lossless && good[i - 1].view->lossless) {
      const double from = std::arg(reflectionOfView(*good[i - 1].view, z0));
      double turn = from - std::arg(gamma);  // clockwise
      while (turn < 0) turn += 2 * kPi;
      const int steps = static_cast<int>(std::ceil(turn / (kPi / 180)));
      for (int k = 1; k < steps; ++k)
        points.push_back(onPage(std::polar(1.0, from - turn * k / steps)));
    }
    points.push_back(onPage(gamma));
  }
  return points;
}

// ---- Labels kept apart ----

/// A text's box on the page, from its anchor point, its anchor and its size: the width taken
/// generously (0.62 of the size per character) for the sans-serif faces viewers use.
struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Box textBox(double x, double baseline, std::string_view text, std::string_view anchor,
            double size) {
  const double width = 0.62 * size * static_cast<double>(characters(text));
  const double left = anchor == "start" ? x : anchor == "end" ? x - width : x - width / 2;
  return {left, baseline - 0.8 * size, left + width, baseline + 0.25 * size};
}

/// The texts on the chart, each placed where no other lies.
class Labels {
 public:
  Labels(SvgWriter& svg, double height) : svg_(svg), height_(height) {}

  /// A text whose place is fixed (the grid's numbers, the title, the caption).
  void fixed(double x, double baseline, const std::string& text, std::string_view anchor,
             double size) {
    taken_.push_back(textBox(x, baseline, text, anchor, size));
    svg_.text(x, baseline, text, anchor, size);
  }

  /// Keeps labels off a marker.
  void keepClear(Point centre, double radius) {
    taken_.push_back({centre.first - radius, centre.second - radius, centre.first + radius,
                      centre.second + radius});
  }

  /// The label of the marker at `at`, one line or more: beside it, outward from the chart's
  /// centre where that is free, else the nearest free place round it, with a thin line to the
  /// marker when it stands off.
  void beside(Point at, double outward, const std::vector<std::string>& lines) {
    constexpr double kDistances[] = {12, 18, 26, 36, 48, 62, 80, 100, 125};
    constexpr double kTurns[] = {0, 20, -20, 40, -40, 60, -60, 90, -90, 120, -120, 150, -150, 180};
    constexpr double kLine = 13;  // from one baseline to the next
    const double block = kLine * static_cast<double>(lines.size() - 1);
    for (const double d : kDistances) {
      for (const double turn : kTurns) {
        const double angle = outward + turn * kPi / 180;
        const double x = at.first + d * std::cos(angle);
        const double y = at.second - d * std::sin(angle);
        const std::string_view anchor = std::cos(angle) > 0.35    ? "start"
                                        : std::cos(angle) < -0.35 ? "end"
                                                                  : "middle";
        // The block's middle at the height of the point, or its near edge for one above or
        // below the marker.
        double first = y + 0.275 * kMarkerLabelSize - block / 2;
        if (anchor == "middle") {
          const double half = (block + kMarkerLabelSize) / 2;
          first += std::sin(angle) > 0 ? -half : half;
        }
        std::vector<Box> boxes;
        for (std::size_t i = 0; i < lines.size(); ++i)
          boxes.push_back(textBox(x, first + kLine * static_cast<double>(i), lines[i], anchor,
                                  kMarkerLabelSize));
        if (!std::all_of(boxes.begin(), boxes.end(), [this](const Box& box) { return free(box); }))
          continue;
        taken_.insert(taken_.end(), boxes.begin(), boxes.end());
        if (d > 12) {
          svg_.line(at.first + 6 * std::cos(angle), at.second - 6 * std::sin(angle),
                    at.first + (d - 3) * std::cos(angle), at.second - (d - 3) * std::sin(angle),
                    "stroke=\"#888888\" stroke-width=\"0.75\"");
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
          svg_.text(x, first + kLine * static_cast<double>(i), lines[i], anchor, kMarkerLabelSize);
        return;
      }
    }
    // A chart crowded beyond every place tried: beside the marker all the same.
    const double x = at.first + 12 * std::cos(outward);
    for (std::size_t i = 0; i < lines.size(); ++i)
      svg_.text(x, at.second - 12 * std::sin(outward) + 4 + kLine * static_cast<double>(i),
                lines[i], std::cos(outward) >= 0 ? "start" : "end", kMarkerLabelSize);
  }

 private:
  /// Within the page, and over nothing placed before.
  bool free(const Box& box) const {
    if (box.left < 2 || box.right > kWidth - 2 || box.top < 2 || box.bottom > height_ - 2)
      return false;
    return std::none_of(taken_.begin(), taken_.end(),
                        [&box](const Box& other) { return box.overlaps(other); });
  }

  SvgWriter& svg_;
  double height_;
  std::vector<Box> taken_;
};

/// Outward from the chart's centre through `gamma` (to the right from the centre itself).
double outwardAngle(std::complex<double> gamma) {
  return std::abs(gamma) < 1e-9 ? 0.0 : std::arg(gamma);
}

struct Marker {
  std::complex<double> gamma;
  std::string label;
  std::string_view style;
  bool ring = false;  ///< a resonance's, not an end's
};

}  // namespace

std::string smithChartSvg(const std::vector<SweepRow>& rows, double z0,
                          const std::vector<std::string>& caption,
                          const SweepEvaluator& evaluate) {
  const double height = kChartHeight + kCaptionLine * static_cast<double>(caption.size());
  SvgWriter svg(kWidth, height);
  Labels labels(svg, height);
  labels.fixed(kWidth / 2, 30, "S11 seen at end 1 on the Smith chart (impedance, Z0 = " +
                                   labelNumber(z0) + " ohm)", "middle", 16);

  // The grid: the unit circle (r = 0), the resistance circles, the reactance arcs, the real axis.
  const std::string grid = "fill=\"none\" stroke=\"#bbbbbb\"";
  svg.circle(kCentreX, kCentreY, kRadius, "fill=\"none\" stroke=\"black\" stroke-width=\"1.5\"");
  for (const double r : kResistances) {
    svg.circle(kCentreX + kRadius * r / (1 + r), kCentreY, kRadius / (1 + r), grid);
    const auto [x, y] = onPage({(r - 1) / (r + 1), 0});
    labels.fixed(x + 2, y - 4, labelNumber(r), "start", 10);
  }
  for (const double x : kReactances) {
    for (const double sign : {1.0, -1.0}) {
      svg.polyline(reactanceArc(sign * x), "stroke=\"#bbbbbb\"");
      const std::complex<double> rim = reflectionOfNormalised({0, sign * x});
      const auto [px, py] = onPage(rim * 1.06);
      labels.fixed(px, py + 4, (sign > 0 ? "+j" : "-j") + labelNumber(x), "middle", 10);
    }
  }
  svg.line(kCentreX - kRadius, kCentreY, kCentreX + kRadius, kCentreY, "stroke=\"#bbbbbb\"");
  labels.fixed(kCentreX, kCentreY + kRadius + 45,
               "markers: the sweep's ends (filled) and its series resonances (rings), in MHz",
               "middle", 11);
  for (std::size_t i = 0; i < caption.size(); ++i)
    labels.fixed(20, kChartHeight + kCaptionLine * static_cast<double>(i), caption[i], "start", 11);

  const std::vector<SweepRow> good = goodRowsByFrequency(rows);
  if (good.empty()) {
    labels.fixed(kCentreX, kCentreY - kRadius - 30, "no frequency of the sweep gave a result",
                 "middle", 14);
    return svg.finish();
  }

  std::vector<Point> curve;
  if (evaluate) {
    for (const CurvePoint& point : evaluatedCurve(good, z0, evaluate))
      curve.push_back(onPage(point.gamma));
  } else {
    curve = rimCurve(good, z0);
  }
  svg.polyline(curve, "stroke=\"#1f4e9c\" stroke-width=\"1.5\"");

  std::vector<Marker> markers;
  markers.push_back({reflectionOfView(*good.front().view, z0),
                     labelNumber(good.front().f_MHz) + " MHz", "fill=\"#2e8b57\" stroke=\"black\""});
  if (good.size() > 1)
    markers.push_back({reflectionOfView(*good.back().view, z0),
                       labelNumber(good.back().f_MHz) + " MHz",
                       "fill=\"#1f4e9c\" stroke=\"black\""});
  // Each resonance where the stub is at that frequency, or between the two rows that bracket
  // it.
  for (const double f : seriesResonances(good)) {
    const auto above = std::find_if(good.begin(), good.end(),
                                    [f](const SweepRow& row) { return row.f_MHz >= f; });
    if (above == good.end()) continue;
    const SweepRow& a = above == good.begin() ? *above : *(above - 1);
    std::complex<double> gamma = between(a, *above, f, z0);
    if (evaluate) {
      const std::vector<SweepRow> at = evaluate({f});
      if (at.size() == 1 && at.front().ok()) gamma = reflectionOfView(*at.front().view, z0);
    }
    markers.push_back({gamma, "fres \u2248 " + labelNumber(f) + " MHz",
                       "fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\"", true});
  }
  for (const Marker& marker : markers) {
    const auto [x, y] = onPage(marker.gamma);
    svg.circle(x, y, 5, marker.style);
    labels.keepClear({x, y}, 5);
  }
  // Markers at one point (a lossless stub's resonances all lie at the short) share one label,
  // a line each in order of frequency.
  std::vector<bool> labelled(markers.size(), false);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (labelled[i]) continue;
    std::vector<std::string> lines = {markers[i].label};
    for (std::size_t j = i + 1; j < markers.size(); ++j) {
      if (!labelled[j] && markers[j].ring == markers[i].ring &&
          distance(onPage(markers[j].gamma), onPage(markers[i].gamma)) < 4) {
        lines.push_back(markers[j].label);
        labelled[j] = true;
      }
    }
    labels.beside(onPage(markers[i].gamma), outwardAngle(markers[i].gamma), lines);
  }
  return svg.finish();
}

}  // namespace strav
