/*
 * Turns a study's results into one SVG picture by counting them into equal bins and drawing the
 * counts as bars. Values pass through two scales: the bins span only the values, while the axis
 * may widen to take in part of the specification window. Both must be settled before the column
 * and row mappings are used, since these capture the axis limits and the tallest count. SVG paints
 * later elements over earlier ones, so the drawing order decides what stays visible: shading,
 * grid, bars, window edges, frame.
 */
#include "analysis/tolerance/tolerance_histogram.h"

#include <algorithm>
#include <cmath>

#include "analysis/svg_writer.h"

namespace strav {
namespace {

// The page and the plot area inside it, in pixels, as the sweep's plot has them.
constexpr double kWidth = 800;
constexpr double kHeight = 500;
constexpr double kLeft = 90;
constexpr double kRight = 770;
constexpr double kTop = 50;
constexpr double kBottom = 430;
// Each caption line adds this much to the page's height and leaves the plot where it is: three
// lines make the page 545 high, with baselines at 500, 515 and 530.
constexpr double kCaptionLine = 15;

constexpr const char* kInsideFill = "fill=\"#2e7d32\" stroke=\"white\" stroke-width=\"0.5\"";
constexpr const char* kOutsideFill = "fill=\"#9e9e9e\" stroke=\"white\" stroke-width=\"0.5\"";
constexpr const char* kPlainFill = "fill=\"#1f4e9c\" stroke=\"white\" stroke-width=\"0.5\"";

}  // namespace

// Rounds up before clamping, so 500 values give 2 * 7.94 = 15.9 and thus 16 bins. No values at all
// still give 10, so a caller can divide by the result.
int histogramBins(std::size_t count) {
  const double rice = 2 * std::cbrt(static_cast<double>(count));
  return std::clamp(static_cast<int>(std::ceil(rice)), 10, 80);
}

std::string toleranceHistogramSvg(const std::vector<double>& values,
                                  const HistogramOptions& options) {
  const double height = kHeight + kCaptionLine * static_cast<double>(options.caption.size());
  SvgWriter svg(kWidth, height);
  svg.text(kWidth / 2, 28, "Results of the tolerance study", "middle", 16);
  for (std::size_t i = 0; i < options.caption.size(); ++i)
    svg.text(kLeft - 60, kHeight + kCaptionLine * static_cast<double>(i), options.caption[i],
             "start", 11);
  // Returns before the extremes are sought, because min_element on an empty vector gives end(),
  // which must not be dereferenced.
  if (values.empty()) {
    svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop, "fill=\"none\" stroke=\"black\"");
    svg.text((kLeft + kRight) / 2, (kTop + kBottom) / 2, "no sample gave a result", "middle", 14);
    return svg.finish();
  }

  // The bins span the values; a single value gets a small span around it.
  double lo = *std::min_element(values.begin(), values.end());
  double hi = *std::max_element(values.begin(), values.end());
  if (!(hi > lo)) {
    // Equal values would make the bin width zero and the division below meaningless. The span is
    // relative, so 100 becomes 99.9 to 100.1; the floor of 1e-9 serves values at or near zero,
    // where the relative part vanishes.
    const double half = std::max(std::fabs(lo) * 1e-3, 1e-9);
    lo -= half;
    hi += half;
  }
  const int bins = histogramBins(values.size());
  const double binWidth = (hi - lo) / bins;
  std::vector<std::size_t> counts(static_cast<std::size_t>(bins), 0);
  for (const double v : values) {
    // The greatest value lands exactly on the number of bins, one past the last index. With values
    // from 0 to 10 in 10 bins, 10 gives 10 and is clamped into bin 9.
    const auto bin = static_cast<std::size_t>(std::clamp((v - lo) / binWidth, 0.0, bins - 1.0));
    ++counts[bin];
  }

  // The axis shows the window too, but no further than half the values' span beyond them.
  double axisLo = lo;
  double axisHi = hi;
  if (options.window) {
    // Limits how far a distant window can squeeze the bars together. Values from 10 to 20 reach 5
    // further: a window of 0 to 22 gives an axis from 5 to 22, before the margin is added.
    const double reach = 0.5 * (hi - lo);
    axisLo = std::min(axisLo, std::max(options.window->low, lo - reach));
    axisHi = std::max(axisHi, std::min(options.window->high, hi + reach));
  }
  const double margin = 0.03 * (axisHi - axisLo);
  axisLo -= margin;
  axisHi += margin;
  // Leaves 8 % of headroom above the tallest bar. At least one value was counted, so this is above
  // zero and row can divide by it.
  const double countTop =
      static_cast<double>(*std::max_element(counts.begin(), counts.end())) * 1.08;
  auto column = [&](double x) {
    return kLeft + (x - axisLo) / (axisHi - axisLo) * (kRight - kLeft);
  };
  // SVG's y grows downwards, so a count of 0 lies at kBottom and larger counts have smaller y.
  auto row = [&](double n) { return kBottom - n / countTop * (kBottom - kTop); };

  // The window, shaded behind the bars; its edges beyond the axis are cut at the frame.
  if (options.window) {
    const double x1 = column(std::max(options.window->low, axisLo));
    const double x2 = column(std::min(options.window->high, axisHi));
    // A window wholly beyond the axis yields x2 below x1 after the clipping, which would be a
    // rectangle of negative width.
    if (x2 > x1) svg.rect(x1, kTop, x2 - x1, kBottom - kTop, "fill=\"#c8e6c9\" opacity=\"0.6\"");
  }
  for (const double tick : linearTicks(axisLo, axisHi, 8)) {
    const double x = column(tick);
    svg.line(x, kTop, x, kBottom, "stroke=\"#dddddd\"");
    svg.line(x, kBottom, x, kBottom + 5, "stroke=\"black\"");
    svg.text(x, kBottom + 18, labelNumber(tick), "middle");
  }
  for (const double tick : linearTicks(0, countTop, 6)) {
    const double y = row(tick);
    svg.line(kLeft, y, kRight, y, "stroke=\"#dddddd\"");
    svg.line(kLeft - 5, y, kLeft, y, "stroke=\"black\"");
    svg.text(kLeft - 8, y + 4, labelNumber(tick), "end");
  }

  for (int b = 0; b < bins; ++b) {
    const std::size_t n = counts[static_cast<std::size_t>(b)];
    if (n == 0) continue;
    const double left = lo + b * binWidth;
    const double middle = left + binWidth / 2;
    const char* fill = kPlainFill;
    // A bar gets one colour even where an edge cuts through it, so the coloured bars only
    // approximate the yield, which is counted from the individual values.
    if (options.window)
      fill = middle >= options.window->low && middle <= options.window->high ? kInsideFill
                                                                             : kOutsideFill;
    const double x = column(left);
    const double y = row(static_cast<double>(n));
    svg.rect(x, y, column(left + binWidth) - x, kBottom - y, fill);
  }

  // The window's edges, each marked and labelled where it lies on the axis.
  if (options.window) {
    for (const double edge : {options.window->low, options.window->high}) {
      // An edge outside the axis would be drawn outside the frame; an infinite edge is skipped by
      // the same test.
      if (edge < axisLo || edge > axisHi) continue;
      const double x = column(edge);
      svg.line(x, kTop, x, kBottom,
               "stroke=\"#1b5e20\" stroke-width=\"2\" stroke-dasharray=\"6 3\"");
      svg.text(x, kTop - 6, labelNumber(edge), "middle", 11);
    }
  }
  // A window wholly beyond the axis is named at the side where it lies.
  if (options.window && (options.window->low > axisHi || options.window->high < axisLo)) {
    const std::string where =
        "window " + labelNumber(options.window->low) + " to " + labelNumber(options.window->high);
    if (options.window->low > axisHi)
      svg.text(kRight - 8, kTop + 18, where + " \u2192", "end", 12);
    else
      svg.text(kLeft + 8, kTop + 18, "\u2190 " + where, "start", 12);
  }
  svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop, "fill=\"none\" stroke=\"black\"");
  svg.text((kLeft + kRight) / 2, kBottom + 45, options.resultLabel, "middle", 14);
  svg.text(25, (kTop + kBottom) / 2, "samples per bin", "middle", 14, -90);
  return svg.finish();
}

}  // namespace strav
