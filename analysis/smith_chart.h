#pragma once
// The sweep's S11 on a Smith chart: the impedance circles (constant resistance) and arcs
// (constant reactance) normalised to Z0, the curve of S11 over the sweep, markers at its two ends
// and at each series resonance, labelled in MHz.

#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

/// The chart as an SVG document; `caption` lines name the stub below it.
std::string smithChartSvg(const std::vector<SweepRow>& rows, double z0,
                          const std::vector<std::string>& caption);

}  // namespace strav
