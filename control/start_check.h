#pragma once
// What a start-up does with the values of a settings file, and whether they would fault there: the
// settings file keeps what cannot start as the backup, and never writes values that could not.

#include <optional>
#include <string>

#include "calc/stub_state.h"

namespace strav {

/// The stored kind gets its entered value back, so the first conversion reproduces the termination
/// that was saved.
void giveBackEnteredValue(StubState& s);

/// The fault's message when a start on the stored values `stored` (the entered value given back,
/// reactance mode, no fringing) would fault in its first screen and pass; none when it would not.
/// Runs that first screen on a console of its own, which nobody sees.
[[nodiscard]] std::optional<std::string> faultAtStart(const StubInputs& stored);

}  // namespace strav
