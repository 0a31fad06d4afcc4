#pragma once
// The frequency-dependent, lossy line: Hammerstad-Jensen static Zo and eeff with their own
// thickness correction, Kirschning-Jansen dispersion, the Kirschning-Jansen-Koster open end,
// Hammerstad-Jensen conductor loss and the filling-factor dielectric loss, all in double.

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

const UniformLineModel& hjkjLineModel();

/// hjkj with the thick strip of the common line calculators (Hammerstad-Jensen widths with
/// Bahl-Garg's reduced filling factor), for users who must match their numbers.
const UniformLineModel& hjbgLineModel();

}  // namespace strav
