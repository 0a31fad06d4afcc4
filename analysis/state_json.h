#pragma once
// The StubState as one JSON object, for `strav calc` and the headless front-end's state output.

#include <string>

#include "calc/stub_state.h"

namespace strav {

/// Every field under its own name: reals with 9 significant digits (enough to give the float
/// back exactly), integers plain, texts as JSON strings. No trailing newline.
std::string stubStateJson(const StubState& s);

}  // namespace strav
