#pragma once
// The window front-end: the console's page in a desktop window (SDL2).

#include <memory>

#include "console/frontend.h"

namespace strav {

/// True when a real display (X11 or Wayland) can be reached; SDL's offscreen fallback, which it
/// picks quietly when there is no display, does not count.
bool windowDisplayReachable();

/// Opens the window "STRAV". Throws std::runtime_error with SDL's reason when it cannot.
std::unique_ptr<Frontend> makeWindowFrontend();

}  // namespace strav
