#include "analysis/smith_chart.h"

#include <algorithm>
#include <cmath>
#include <complex>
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

constexpr double kResistances[] = {0.2, 0.5, 1, 2, 5};
constexpr double kReactances[] = {0.2, 0.5, 1, 2, 5};

using Point = std::pair<double, double>;

Point onPage(std::complex<double> gamma) {
  return {kCentreX + kRadius * gamma.real(), kCentreY - kRadius * gamma.imag()};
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

/// Where a marker's label stands: beside it, outward from the centre.
Point labelPlace(std::complex<double> gamma) {
  const auto [x, y] = onPage(gamma);
  const double angle = std::abs(gamma) < 1e-9 ? 0.0 : std::arg(gamma);
  return {x + 12 * std::cos(angle), y - 12 * std::sin(angle) + 4};
}

/// A marker with its label beside it, outward from the centre, moved down by labelShift.
void marker(SvgWriter& svg, std::complex<double> gamma, const std::string& label,
            std::string_view style, double labelShift) {
  const auto [x, y] = onPage(gamma);
  svg.circle(x, y, 5, style);
  const double angle = std::abs(gamma) < 1e-9 ? 0.0 : std::arg(gamma);
  const auto [lx, ly] = labelPlace(gamma);
  svg.text(lx, ly + labelShift, label, std::cos(angle) >= 0 ? "start" : "end", 11);
}

/// How far the second of two labels moves so that the two do not overprint (a sweep that ends
/// near where it began, as a stub over a whole period does).
double clearOf(Point first, Point second) {
  constexpr double kLineHeight = 13;
  const double dy = second.second - first.second;
  if (std::abs(second.first - first.first) > 60 || std::abs(dy) >= kLineHeight) return 0;
  return dy >= 0 ? kLineHeight - dy : -kLineHeight - dy;
}

}  // namespace

std::string smithChartSvg(const std::vector<SweepRow>& rows, double z0,
                          const std::vector<std::string>& caption) {
  const double height = kChartHeight + kCaptionLine * static_cast<double>(caption.size());
  SvgWriter svg(kWidth, height);
  svg.text(kWidth / 2, 30, "S11 seen at end 1 on the Smith chart (impedance, Z0 = " +
                               labelNumber(z0) + " ohm)", "middle", 16);

  // The grid: the unit circle (r = 0), the resistance circles, the reactance arcs, the real axis.
  const std::string grid = "fill=\"none\" stroke=\"#bbbbbb\"";
  svg.circle(kCentreX, kCentreY, kRadius, "fill=\"none\" stroke=\"black\" stroke-width=\"1.5\"");
  for (const double r : kResistances) {
    svg.circle(kCentreX + kRadius * r / (1 + r), kCentreY, kRadius / (1 + r), grid);
    const auto [x, y] = onPage({(r - 1) / (r + 1), 0});
    svg.text(x + 2, y - 4, labelNumber(r), "start", 10);
  }
  for (const double x : kReactances) {
    for (const double sign : {1.0, -1.0}) {
      svg.polyline(reactanceArc(sign * x), "stroke=\"#bbbbbb\"");
      const std::complex<double> rim = reflectionOfNormalised({0, sign * x});
      const auto [px, py] = onPage(rim * 1.06);
      svg.text(px, py + 4, (sign > 0 ? "+j" : "-j") + labelNumber(x), "middle", 10);
    }
  }
  svg.line(kCentreX - kRadius, kCentreY, kCentreX + kRadius, kCentreY, "stroke=\"#bbbbbb\"");

  const std::vector<SweepRow> good = goodRowsByFrequency(rows);
  if (good.empty()) {
    svg.text(kCentreX, kCentreY - kRadius - 30, "no frequency of the sweep gave a result",
             "middle", 14);
  } else {
    std::vector<Point> curve;
    for (const SweepRow& row : good) curve.push_back(onPage(reflectionOfView(*row.view, z0)));
    svg.polyline(curve, "stroke=\"#1f4e9c\" stroke-width=\"1.5\"");

    marker(svg, reflectionOfView(*good.front().view, z0), labelNumber(good.front().f_MHz) + " MHz",
           "fill=\"#2e8b57\" stroke=\"black\"", 0);
    if (good.size() > 1) {
      const std::complex<double> first = reflectionOfView(*good.front().view, z0);
      const std::complex<double> last = reflectionOfView(*good.back().view, z0);
      marker(svg, last, labelNumber(good.back().f_MHz) + " MHz", "fill=\"#1f4e9c\" stroke=\"black\"",
             clearOf(labelPlace(first), labelPlace(last)));
    }
    // Each resonance between the two rows that bracket it; labels of resonances that meet at
    // one point (a lossless stub's all lie at the short) are stacked.
    double shift = 0;
    for (const double f : seriesResonances(good)) {
      const auto above = std::find_if(good.begin(), good.end(),
                                      [f](const SweepRow& row) { return row.f_MHz >= f; });
      if (above == good.end()) continue;
      const SweepRow& a = above == good.begin() ? *above : *(above - 1);
      marker(svg, between(a, *above, f, z0), "fres \u2248 " + labelNumber(f) + " MHz",
             "fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\"", shift);
      shift += 13;
    }
  }
  svg.text(kCentreX, kCentreY + kRadius + 45,
           "markers: the sweep's ends (filled) and its series resonances (rings), in MHz",
           "middle", 11);
  for (std::size_t i = 0; i < caption.size(); ++i)
    svg.text(20, kChartHeight + kCaptionLine * static_cast<double>(i), caption[i], "start", 11);
  return svg.finish();
}

}  // namespace strav
