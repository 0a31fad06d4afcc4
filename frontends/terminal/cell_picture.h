#pragma once
// What one text cell of the page looks like in a terminal: the character last printed there in
// its colour on attribute 0, or, where graphics drew over the cell, block characters that show
// its pixels at 2x2 per cell.

#include <cstdint>

#include "console/page.h"

namespace strav::terminal {

struct CellPicture {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  ///< attribute
  std::uint8_t background = 0;  ///< attribute
  friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

/// Row and column counted from 1.
CellPicture cellPicture(const Page& page, int row, int column);

/// The block character whose filled quarters are `mask` (1 upper left, 2 upper right, 4 lower
/// left, 8 lower right); 0 gives the full block drawn in the background colour's stead.
char32_t quadrantGlyph(unsigned mask);

}  // namespace strav::terminal
