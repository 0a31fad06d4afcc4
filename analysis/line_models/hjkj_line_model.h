#pragma once
// The frequency-dependent, lossy line: Hammerstad-Jensen static Zo and eeff with the thickness
// corrections, Kirschning-Jansen dispersion, the Kirschning-Jansen-Koster open end,
// Hammerstad-Jensen conductor loss and the filling-factor dielectric loss, all in double.

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

const UniformLineModel& hjkjLineModel();

}  // namespace strav
