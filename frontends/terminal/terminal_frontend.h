#pragma once
// The terminal front-end: the console's text cells in a character terminal (ncursesw).

#include <memory>

#include "console/frontend.h"

namespace strav {

/// True when standard input and standard output are both a terminal.
bool terminalAvailable();

/// Takes over the terminal (full screen, raw keys). Throws std::runtime_error when it cannot.
std::unique_ptr<Frontend> makeTerminalFrontend();

}  // namespace strav
