#pragma once
// The width of a wanted Zo on any uniform-line model, for `strav synth`: a bracketing search on
// ln Zo over ln w within the widths the model's formulas hold for (its widthRatioRange).

#include <optional>
#include <string>

#include "analysis/line_models/uniform_line_model.h"

namespace strav {

struct WidthFound {
  double w_mm = 0;
  UniformLine line;
  int steps = 0;  ///< lines computed
};

/// The width whose Zo is the target within 1e-6 relative; nothing when no width of the range
/// reaches it (`why` then says what the widths give: their span, or where Zo jumps past the
/// target).
std::optional<WidthFound> synthesizeWidth(const UniformLineModel& model, const Substrate& substrate,
                                          double Zo_target, double f_MHz, std::string& why);

}  // namespace strav
