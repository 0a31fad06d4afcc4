/*
 * Draws |S11| in dB and its phase in degrees as two panels over the same frequency span and
 * returns the SVG text. fitPlotSvg converts the complex values first, because the magnitude
 * panel's range comes from them; axes and curve then place everything through Panel's x and y.
 * Frames and grids are written before the curves, and the resonance marks after them, so later
 * strokes lie on top.
 */
#include "analysis/fit/fit_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "analysis/svg_writer.h"

namespace strav {
namespace {

constexpr double kWidth = 900;
constexpr double kLeft = 90;
constexpr double kRight = 870;
constexpr double kPanelHeight = 250;
constexpr double kTop[] = {60, 380};
constexpr double kCaptionTop = 700;
constexpr double kCaptionLine = 15;

using Point = std::pair<double, double>;

/// About `wanted` round steps from lo to hi.
std::vector<double> ticks(double lo, double hi, int wanted) {
  // hi must lie above lo, as the logarithm takes their distance. From -180 to 180 with 6 wanted,
  // raw is 60 and magnitude 10; 1, 2 and 5 times 10 fall short, so the step is 100 and the ticks
  // are -100, 0 and 100.
  const double raw = (hi - lo) / wanted;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * magnitude >= raw) {
      step = m * magnitude;
      break;
    }
  }
  std::vector<double> out;
  // Each tick a whole multiple of the step (a running sum would leave -5.6e-17 for 0).
  for (double k = std::ceil(lo / step); k * step <= hi + 1e-9 * step; ++k) out.push_back(k * step);
  return out;
}

// SVG's y grows downwards, hence hi - v: in the phase panel 180 lands at 380, 0 at 505 and -180 at
// 630. Both ranges are divisors, so neither may have zero width.
struct Panel {
  double top;
  double lo;
  double hi;
  double fLo;
  double fHi;
  double x(double f) const { return kLeft + (kRight - kLeft) * (f - fLo) / (fHi - fLo); }
  double y(double v) const { return top + kPanelHeight * (hi - v) / (hi - lo); }
};

void axes(SvgWriter& svg, const Panel& p, const std::string& label) {
  svg.rect(kLeft, p.top, kRight - kLeft, kPanelHeight, "fill=\"none\" stroke=\"black\"");
  for (const double v : ticks(p.lo, p.hi, 6)) {
    svg.line(kLeft, p.y(v), kRight, p.y(v), "stroke=\"#dddddd\"");
    svg.text(kLeft - 6, p.y(v) + 4, labelNumber(v), "end", 11);
  }
  for (const double f : ticks(p.fLo, p.fHi, 8)) {
    svg.line(p.x(f), p.top, p.x(f), p.top + kPanelHeight, "stroke=\"#dddddd\"");
    svg.text(p.x(f), p.top + kPanelHeight + 16, labelNumber(f), "middle", 11);
  }
  svg.text(28, p.top + kPanelHeight / 2, label, "middle", 12, -90);
  svg.text((kLeft + kRight) / 2, p.top + kPanelHeight + 34, "f / MHz", "middle", 12);
}

void curve(SvgWriter& svg, const Panel& p, const std::vector<double>& f,
           const std::vector<double>& v, std::string_view style) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A phase that wraps breaks the line instead of drawing a vertical stroke across the panel.
    if (!points.empty() && std::abs(v[i] - v[i - 1]) > 180) {
      // The run ends at point i - 1 and point i opens the next, so no stroke joins 179 to -179
      // degrees.
      svg.polyline(points, style);
      points.clear();
    }
    // The jump test uses the raw values; only the drawn point is clamped, so -inf dB sits on the
    // panel's bottom edge.
    points.emplace_back(p.x(f[i]), p.y(std::clamp(v[i], p.lo, p.hi)));
  }
  svg.polyline(points, style);
}

}  // namespace

std::string fitPlotSvg(const OnePortMeasurement& data, const FitResult& fit,
                       const std::vector<std::string>& caption) {
  SvgWriter svg(kWidth, kCaptionTop + kCaptionLine * static_cast<double>(caption.size()) + 10);
  svg.text(kWidth / 2, 28, "The stub measured (grey) and fitted (blue): |S11| and its phase",
           "middle", 16);
  std::vector<double> measuredDb, fittedDb, measuredDeg, fittedDeg;
  for (std::size_t i = 0; i < data.f_MHz.size(); ++i) {
    // fit.s11 is read by the data's index, so it needs a value for each measured frequency.
    measuredDb.push_back(20 * std::log10(std::abs(data.s11[i])));
    fittedDb.push_back(20 * std::log10(std::abs(fit.s11[i])));
    measuredDeg.push_back(std::arg(data.s11[i]) * 180 / std::numbers::pi);
    fittedDeg.push_back(std::arg(fit.s11[i]) * 180 / std::numbers::pi);
  }
  // The magnitude axis spans the curves with a tenth to spare, in whole dB (at most down to
  // -80 dB): a stub measured at its end often dips by a fraction of a dB only.
  double lo = 0, hi = -80;
  for (const std::vector<double>* curve : {&measuredDb, &fittedDb}) {
    for (const double v : *curve) {
      // An |S11| of exactly 0 gives -inf dB, which would make the span infinite.
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // Curves from -24 to -1 dB have a span of 23 and get an axis from -27 to 2. The minimum of 1
  // keeps a flat curve off the edges: all at -3 gives -4 to -2.
  const double span = std::max(1.0, hi - lo);
  lo = std::max(-80.0, std::floor(lo - 0.1 * span));
  hi = std::ceil(hi + 0.1 * span);
  const Panel magnitude{kTop[0], lo, hi, data.lowMHz(), data.highMHz()};
  const Panel phase{kTop[1], -180, 180, data.lowMHz(), data.highMHz()};
  axes(svg, magnitude, "|S11| / dB");
  axes(svg, phase, "phase of S11 / degree");
  const std::string measuredStyle = "stroke=\"#888888\" stroke-width=\"3\"";
  const std::string fittedStyle = "stroke=\"#1f4e9c\" stroke-width=\"1.5\"";
  // The wide measured stroke goes first, so it still shows on both sides of the thin fitted one
  // where they agree.
  curve(svg, magnitude, data.f_MHz, measuredDb, measuredStyle);
  curve(svg, magnitude, data.f_MHz, fittedDb, fittedStyle);
  curve(svg, phase, data.f_MHz, measuredDeg, measuredStyle);
  curve(svg, phase, data.f_MHz, fittedDeg, fittedStyle);
  // The fitted stub's resonances (blue) and the one read from the data (grey, dashed).
  for (const StubResonance& r : fit.resonances) {
    const double x = magnitude.x(r.fres_MHz);
    svg.line(x, magnitude.top, x, magnitude.top + kPanelHeight, "stroke=\"#1f4e9c\"");
    svg.text(x + 4, magnitude.top + 14, "fres " + labelNumber(r.fres_MHz) + " MHz", "start", 11);
  }
  if (fit.measured) {
    const double x = magnitude.x(fit.measured->fres_MHz);
    svg.line(x, magnitude.top, x, magnitude.top + kPanelHeight,
             "stroke=\"#888888\" stroke-dasharray=\"5 4\"");
    // Set lower than the fitted label, so that both stay readable when the two resonances are
    // close.
    svg.text(x + 4, magnitude.top + 28, "data " + labelNumber(fit.measured->fres_MHz) + " MHz",
             "start", 11);
  }
  for (std::size_t i = 0; i < caption.size(); ++i)
    svg.text(20, kCaptionTop + kCaptionLine * static_cast<double>(i), caption[i], "start", 11);
  return svg.finish();
}

}  // namespace strav
