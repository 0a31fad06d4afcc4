#pragma once
// The StubState as one JSON object, for `strav calc` and the headless front-end's state output.

#include <string>

#include "calc/stub_state.h"

namespace strav {

/// Every field under its own name: reals as the shortest decimals that give the
/// float back exactly, integers plain, texts as JSON strings. No trailing newline.
std::string stubStateJson(const StubState& s);

}  // namespace strav
