#pragma once
// The histogram of a tolerance study's results as an SVG picture, with the specification window
// shaded and its edges marked.

#include <optional>
#include <string>
#include <vector>

#include "analysis/tolerance/tolerance_study.h"

namespace strav {

struct HistogramOptions {
  std::string resultLabel;  ///< the axis's title: "fres / MHz"
  std::optional<SpecWindow> window;
  std::vector<std::string> caption;  ///< lines below the plot
};

/// The number of bins for `count` values: Rice's rule 2 N^(1/3), kept between 10 and 80.
int histogramBins(std::size_t count);

/// The picture of `values` (the results that were computed; none gives an empty plot that says
/// so). The bins span the values; the axis also shows the window, up to half the values' span
/// beyond them. Bars whose middle lies inside the window are drawn in another colour.
std::string toleranceHistogramSvg(const std::vector<double>& values,
                                  const HistogramOptions& options);

}  // namespace strav
