#pragma once
// The StubState as one JSON object, for `strav calc` and the headless front-end's state output.

#include <string>

#include "calc/stub_state.h"

namespace strav {

/// Every field under its own name: reals with 9 significant digits (enough to give the float
/// back exactly), integers plain, texts as JSON strings. No trailing newline.
std::string stubStateJson(const StubState& s);

/// A real as stubStateJson writes it ("%.9g"; null for a value JSON cannot hold).
std::string jsonReal(float value);

/// A text as a JSON string literal, quotes included.
std::string jsonString(const std::string& text);

}  // namespace strav
