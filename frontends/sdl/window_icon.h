#pragma once
// The window's icon for the window manager (title bar, task switcher): the program's icon,
// compiled in as a PNG and decoded here. SDL-free, so it can be tested alone.

#include <cstdint>
#include <vector>

namespace strav::window {

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  ///< row by row, 0xAARRGGBB
};

/// The icon; empty (0x0) if it cannot be decoded, and the window then goes without one.
IconPixels windowIcon();

}  // namespace strav::window
