#pragma once
// Whether a window manager looks after the window. Without one (a bare X server, as in a virtual
// display), nobody answers a request for full screen or holds a window to its minimum size.

#include <SDL.h>

namespace strav::window {

/// True when the window is on an X display that runs no window manager; false on other displays
/// and whenever it cannot be told.
bool lacksWindowManager(SDL_Window* window);

}  // namespace strav::window
