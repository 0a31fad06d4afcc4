#pragma once
// The strip width of a wanted Zo on any line model, found by bisection in log(w/h): Zo falls as
// the strip widens on every model, so one crossing lies between the narrowest and the widest.

#include <optional>

#include "analysis/stub_engine.h"

namespace strav {

/// The width whose Zo at f lies within 1e-6 relative of `Zo_ohm` (w/h in the range the model's
/// formulas hold for), or nullopt when no width there reaches it.
std::optional<double> stripWidthFor(const LineModelEntry& model, const Substrate& substrate,
                                    double Zo_ohm, double f_MHz);

}  // namespace strav
