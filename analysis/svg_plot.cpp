#include "analysis/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/svg_writer.h"

namespace strav {
namespace {

// The page and the plot area inside it, in pixels.
constexpr double kWidth = 800;
constexpr double kHeight = 500;
constexpr double kLeft = 90;
constexpr double kRight = 770;
constexpr double kTop = 50;
constexpr double kBottom = 430;


/// 1, 2 and 5 times each power of ten inside [lo, hi] (lo > 0); the linear ticks when there are
/// fewer than two of them.
std::vector<double> logarithmicTicks(double lo, double hi) {
  std::vector<double> ticks;
  for (double decade = std::pow(10.0, std::floor(std::log10(lo))); decade <= hi; decade *= 10)
    for (const double factor : {1.0, 2.0, 5.0})
      if (factor * decade >= lo * (1 - 1e-12) && factor * decade <= hi * (1 + 1e-12))
        ticks.push_back(factor * decade);
  return ticks.size() >= 2 ? ticks : linearTicks(lo, hi, 6);
}

/// The reactance range shown: all values, unless a pole's huge values would flatten the rest;
/// then the middle 90 percent of the values with a margin. Zero is always inside.
std::pair<double, double> reactanceRange(const std::vector<SweepRow>& good) {
  std::vector<double> values;
  for (const SweepRow& row : good) values.push_back(row.view->X1_ohm);
  std::sort(values.begin(), values.end());
  double lo = values.front();
  double hi = values.back();
  const double p5 = values[values.size() * 5 / 100];
  const double p95 = values[values.size() * 95 / 100];
  if (p95 > p5 && hi - lo > 10 * (p95 - p5)) {
    lo = std::max(lo, p5 - 0.5 * (p95 - p5));
    hi = std::min(hi, p95 + 0.5 * (p95 - p5));
  }
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  if (hi - lo < 1e-9) {
    lo -= 1;
    hi += 1;
  }
  const double margin = 0.05 * (hi - lo);
  return {lo - margin, hi + margin};
}

class Axes {
 public:
  Axes(double fLo, double fHi, double xLo, double xHi, bool logarithmic)
      : fLo_(fLo), fHi_(fHi), xLo_(xLo), xHi_(xHi), logarithmic_(logarithmic) {}

  double column(double f) const {
    const double share =
        logarithmic_ ? std::log(f / fLo_) / std::log(fHi_ / fLo_) : (f - fLo_) / (fHi_ - fLo_);
    return kLeft + share * (kRight - kLeft);
  }
  double row(double x) const { return kBottom - (x - xLo_) / (xHi_ - xLo_) * (kBottom - kTop); }

  void draw(SvgWriter& svg) const {
    svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop, "fill=\"none\" stroke=\"black\"");
    const auto fTicks = logarithmic_ ? logarithmicTicks(fLo_, fHi_) : linearTicks(fLo_, fHi_, 8);
    for (const double f : fTicks) {
      const double x = column(f);
      svg.line(x, kTop, x, kBottom, "stroke=\"#dddddd\"");
      svg.line(x, kBottom, x, kBottom + 5, "stroke=\"black\"");
      svg.text(x, kBottom + 18, labelNumber(f), "middle");
    }
    for (const double reactance : linearTicks(xLo_, xHi_, 8)) {
      const double y = row(reactance);
      svg.line(kLeft, y, kRight, y, "stroke=\"#dddddd\"");
      svg.line(kLeft - 5, y, kLeft, y, "stroke=\"black\"");
      svg.text(kLeft - 8, y + 4, labelNumber(reactance), "end");
    }
    if (xLo_ <= 0 && 0 <= xHi_)
      svg.line(kLeft, row(0), kRight, row(0), "stroke=\"black\" stroke-dasharray=\"4 3\"");
    svg.text((kLeft + kRight) / 2, kBottom + 45, "f / MHz", "middle", 14);
    svg.text(25, (kTop + kBottom) / 2, "X1 / ohm", "middle", 14, -90);
  }

 private:
  double fLo_, fHi_, xLo_, xHi_;
  bool logarithmic_;
};

}  // namespace

std::vector<double> seriesResonances(const std::vector<SweepRow>& rows) {
  const std::vector<SweepRow> good = goodRowsByFrequency(rows);
  std::vector<double> zeros;
  if (!good.empty() && good.front().view->X1_ohm == 0) zeros.push_back(good.front().f_MHz);
  for (std::size_t i = 1; i < good.size(); ++i) {
    const double fa = good[i - 1].f_MHz, xa = good[i - 1].view->X1_ohm;
    const double fb = good[i].f_MHz, xb = good[i].view->X1_ohm;
    if (xa < 0 && xb >= 0) zeros.push_back(xb == 0 ? fb : fa + (0 - xa) * (fb - fa) / (xb - xa));
  }
  return zeros;
}

std::string reactancePlotSvg(const std::vector<SweepRow>& rows, bool logarithmicFrequency) {
  ReactancePlotOptions options;
  options.logarithmicFrequency = logarithmicFrequency;
  return reactancePlotSvg(rows, options);
}

std::string reactancePlotSvg(const std::vector<SweepRow>& rows,
                             const ReactancePlotOptions& options) {
  const bool logarithmicFrequency = options.logarithmicFrequency;
  // The caption runs below the frequency axis's title, one line each.
  constexpr double kCaptionLine = 15;
  const double height =
      options.caption.empty() ? kHeight
                              : kHeight + kCaptionLine * static_cast<double>(options.caption.size());
  SvgWriter svg(kWidth, height);
  for (std::size_t i = 0; i < options.caption.size(); ++i)
    svg.text(kLeft - 60, kHeight + kCaptionLine * static_cast<double>(i), options.caption[i],
             "start", 11);
  svg.text(kWidth / 2, 28, "Reactance X1 seen at end 1 against frequency", "middle", 16);
  const std::vector<SweepRow> good = goodRowsByFrequency(rows);
  if (good.empty()) {
    svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop, "fill=\"none\" stroke=\"black\"");
    svg.text((kLeft + kRight) / 2, (kTop + kBottom) / 2, "no frequency of the sweep gave a result",
             "middle", 14);
    return svg.finish();
  }

  double fLo = good.front().f_MHz;
  double fHi = good.back().f_MHz;
  if (fHi <= fLo) {  // a single frequency: a small span around it
    const double half = fLo > 0 ? fLo * 0.01 : 1;
    fLo = logarithmicFrequency ? fLo / 1.01 : fLo - half;
    fHi = logarithmicFrequency ? fHi * 1.01 : fHi + half;
  }
  const auto [xLo, xHi] =
      options.reactanceLimits ? *options.reactanceLimits : reactanceRange(good);
  const Axes axes(fLo, fHi, xLo, xHi, logarithmicFrequency);
  axes.draw(svg);

  // The curve, broken at every pole so that no line joins +inf to -inf.
  svg.clipRect("plot", kLeft, kTop, kRight - kLeft, kBottom - kTop);
  svg.beginGroup("clip-path=\"url(#plot)\"");
  std::vector<std::pair<double, double>> piece;
  auto flush = [&] {
    if (piece.size() == 1)
      svg.circle(piece.front().first, piece.front().second, 1.5, "fill=\"#1f4e9c\"");
    else
      svg.polyline(piece, "stroke=\"#1f4e9c\" stroke-width=\"1.5\"");
    piece.clear();
  };
  for (std::size_t i = 0; i < good.size(); ++i) {
    if (i > 0 && good[i - 1].view->X1_ohm > 0 && good[i].view->X1_ohm < 0) flush();
    // Far outside the shown range a point is pulled to just beyond it, which the clip hides.
    const double y = std::clamp(axes.row(good[i].view->X1_ohm), kTop - 1000, kBottom + 1000);
    piece.emplace_back(axes.column(good[i].f_MHz), y);
  }
  flush();
  svg.endGroup();

  const std::vector<double> zeros = seriesResonances(rows);
  // Each label runs along its line in the larger part of the plot beside the zero line, clear of
  // the marker: down from the top when the zero line lies low, up from the bottom otherwise.
  // Limits that leave zero out put its markers on the nearer edge.
  const double zeroRow = std::clamp(axes.row(0), kTop, kBottom);
  const bool zeroLiesLow = zeroRow > (kTop + kBottom) / 2.0;
  for (const double f : zeros) {
    const double x = axes.column(f);
    svg.line(x, kTop, x, kBottom, "stroke=\"#c0392b\" stroke-dasharray=\"2 3\"");
    svg.circle(x, zeroRow, 4, "fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\"");
    const std::string label = "fres \u2248 " + labelNumber(f) + " MHz";
    if (zeroLiesLow) {
      svg.text(x - 4, kTop + 6, label, "end", 11, -90);
    } else {
      svg.text(x - 4, kBottom - 6, label, "start", 11, -90);
    }
  }
  svg.text(kRight, kTop - 8,
           zeros.empty()
               ? "no series resonance in the sweep"
               : std::to_string(zeros.size()) + (zeros.size() == 1 ? " series resonance (X1 = 0)"
                                                                   : " series resonances (X1 = 0)"),
           "end", 11);
  return svg.finish();
}

}  // namespace strav
