#pragma once
// The sweep as an SVG plot: X1 against f, with axes, units and the series resonances (the
// frequencies where X1 rises through zero) marked and labelled.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

/// The frequencies (MHz) at which X1 rises through zero between neighbouring rows that went
/// through, in rising order, each interpolated linearly between its two rows. X1 of a lossless
/// one-port rises with f everywhere, so a fall from + to - is a pole (a parallel resonance), never
/// a zero, and is not counted.
std::vector<double> seriesResonances(const std::vector<SweepRow>& rows);

struct ReactancePlotOptions {
  bool logarithmicFrequency = false;  ///< a logarithmic frequency axis (all f > 0)
  /// The reactance axis from first to second (ohm, first < second); else chosen from the rows.
  std::optional<std::pair<double, double>> reactanceLimits;
  /// Lines below the plot that name what it shows.
  std::vector<std::string> caption;
};

/// The plot; `logarithmicFrequency` gives the frequency axis a logarithmic scale (all f > 0).
std::string reactancePlotSvg(const std::vector<SweepRow>& rows, bool logarithmicFrequency);
std::string reactancePlotSvg(const std::vector<SweepRow>& rows,
                             const ReactancePlotOptions& options);

}  // namespace strav
