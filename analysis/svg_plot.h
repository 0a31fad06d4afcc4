#pragma once
// The sweep as an SVG plot: X1 against f, with axes, units and the series resonances (the
// frequencies where X1 rises through zero) marked and labelled.

#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

/// The frequencies (MHz) at which X1 rises through zero between neighbouring rows that went
/// through, in rising order, each interpolated linearly between its two rows. X1 of a lossless
/// one-port rises with f everywhere, so a fall from + to - is a pole (a parallel resonance), never
/// a zero, and is not counted.
std::vector<double> seriesResonances(const std::vector<SweepPoint>& rows);

/// The plot; `logarithmicFrequency` gives the frequency axis a logarithmic scale (all f > 0).
std::string reactancePlotSvg(const std::vector<SweepPoint>& rows, bool logarithmicFrequency);

}  // namespace strav
