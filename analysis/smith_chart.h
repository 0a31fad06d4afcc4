#pragma once
// The sweep's S11 on a Smith chart: the impedance circles (constant resistance) and arcs
// (constant reactance) normalised to Z0, the curve of S11 over the sweep, markers at its two ends
// and at each series resonance, labelled in MHz, every label clear of every other.

#include <functional>
#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

/// The stub's rows at further frequencies (MHz), as the sweep computes them (runSweep on the
/// sweep's engine): the chart draws the curve between the sweep's rows along the stub's own
/// path, not as straight lines.
using SweepEvaluator = std::function<std::vector<SweepRow>(const std::vector<double>&)>;

/// The chart as an SVG document; `caption` lines name the stub below it. Without `evaluate`, a
/// lossless sweep's rows are joined along the rim (where its S11 stays), others by straight lines.
std::string smithChartSvg(const std::vector<SweepRow>& rows, double z0,
                          const std::vector<std::string>& caption,
                          const SweepEvaluator& evaluate = {});

}  // namespace strav
