#pragma once
// The width of a wanted Zo on any uniform-line model.

#include <optional>

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

/// The width whose Zo is the target within 1e-6 relative.
struct WidthSynthesis {
  double w_mm = 0;  ///< at the model's precision
  UniformLine line;  ///< the line at that width, its warnings included
  int steps = 0;     ///< evaluations of the model
};

/// nullopt when no width inside the model's width range reaches the target.
std::optional<WidthSynthesis> synthesizeWidth(const UniformLineModel& model,
                                              const Substrate& substrate, double Zo_target_ohm,
                                              double f_MHz);

}  // namespace strav
