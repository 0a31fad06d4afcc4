#pragma once
// The screen's quasi-static, lossless model as a uniform line: Zo, eeff, vf and dl exactly the
// singles of the screen's pass over a one-section strip of that width (its losses are the shared
// loss formulas on that Zo and eeff, for `strav line`).

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

const UniformLineModel& h75LineModel();

}  // namespace strav
