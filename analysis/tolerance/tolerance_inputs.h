#pragma once
// The inputs of a stub that can carry a tolerance, by the names `--tolerance` takes: their place
// in the stub, their unit, the range of the model that bounds them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

/// One slot of the stub that a tolerance can move. The termination's value is one slot whatever
/// its kind; its name says the kind (C in pF, L in nH, X in ohm).
enum class ToleranceInput { Er, h, t, w1, w2, l, f, termination };

/// Every slot, in the order each sample draws its random numbers: one number a slot for every
/// sample, whether or not that slot has a tolerance, so that giving a tolerance to one more input
/// leaves the numbers the others draw as they were.
inline constexpr ToleranceInput kToleranceInputs[] = {
    ToleranceInput::Er, ToleranceInput::h, ToleranceInput::t, ToleranceInput::w1,
    ToleranceInput::w2, ToleranceInput::l, ToleranceInput::f, ToleranceInput::termination};
inline constexpr int kToleranceInputCount = 8;

/// The slot of an input's name as typed ("Er", "h", "t", "w1", "w2", "l", "f", "C", "L", "X"), or
/// nothing.
std::optional<ToleranceInput> toleranceInputNamed(std::string_view name);

/// The unit of an input's absolute tolerance: "" for Er, "mm", "um", "MHz", "pF", "nH", "ohm".
std::string toleranceUnit(std::string_view name);

/// The name of the model's range that bounds the slot ("Er", "h_mm", "t_um", "w_mm", "l_mm",
/// "f_MHz"), or null for the termination's value, which no model bounds.
const char* rangeName(ToleranceInput input);

double inputValue(const StubSpec& stub, ToleranceInput input);
void setInputValue(StubSpec& stub, ToleranceInput input, double value);

}  // namespace strav
