#pragma once
// The measured and the fitted S11 against f: |S11| in dB above, its phase in degrees below, the
// resonances (fitted and read from the data) marked.

#include <complex>
#include <string>
#include <vector>

#include "analysis/fit/board_fit.h"

namespace strav {

/// The plot as an SVG document; `caption` lines name the stub and the fit below it.
std::string fitPlotSvg(const OnePortMeasurement& data, const FitResult& fit,
                       const std::vector<std::string>& caption);

}  // namespace strav
