#pragma once
// The field-solved line: the static Zo and eeff of the 2-D field solver (field/), with
// Kirschning-Jansen dispersion of eeff and Jansen-Kirschning Zo(f) applied to them, the
// Kirschning-Jansen-Koster open end, the conductor loss by Wheeler's incremental-inductance rule
// on the solver (Hammerstad-Jensen's where the strip has no thickness) and the filling-factor
// dielectric loss.

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

const UniformLineModel& fieldLineModel();

}  // namespace strav
