#pragma once
// The arithmetic of the window's picture: where the page goes in the window, and its pixels in
// 8-bit colour. No SDL here, so it is tested alone.

#include <cstdint>
#include <vector>

#include "console/page.h"

namespace strav::window {

/// A rectangle in the window's drawable, in its pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

/// Where the 640x480 page is drawn in a drawable of the given size: scaled by the largest whole
/// number that fits, centred, black bars around it. The scale is never below 1: a drawable smaller
/// than the page shows it unscaled from its top left corner.
Area pageArea(int drawableWidth, int drawableHeight);

/// The whole-number scale of a new window on a desktop of this usable size (at least 1), leaving
/// room for the title bar.
int initialScale(int usableWidth, int usableHeight);

/// A 6-bit level (0..63) as an 8-bit one (0..255): v*255/63, rounded.
std::uint8_t eightBitLevel(std::uint8_t sixBitLevel);

/// A palette colour as 0xAARRGGBB, fully opaque.
std::uint32_t argbOf(Rgb6 colour);

/// The page with its palette applied, row by row, 640*480 values of 0xAARRGGBB; while a line is
/// typed, its cursor as an underline (the two lowest pixel rows of its cell) in the typing colour.
void pageToArgb(const Page& page, std::vector<std::uint32_t>& out);

}  // namespace strav::window
