#pragma once
// What one text cell of the page looks like in a terminal: the character last printed there in
// its colour on attribute 0, or, where graphics drew over the cell, characters that show its
// pixels: Braille dots at 2x4 a cell, quarter blocks at 2x2, or plain ASCII shapes at 2x2 where
// the terminal takes nothing but ASCII (then the text, too, is shown in its nearest ASCII).

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/page.h"

namespace strav::terminal {

struct CellPicture {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  ///< attribute
  std::uint8_t background = 0;  ///< attribute
  friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

/// The characters a terminal is drawn with.
enum class CellGlyphs {
  kBraille,        ///< Unicode; graphics in Braille dots, 2x4 a cell
  kQuarterBlocks,  ///< Unicode; graphics in quarter blocks, 2x2 a cell
  kAscii,          ///< ASCII only; text in its nearest ASCII, graphics in ASCII shapes, 2x2
};

/// The characters for a terminal whose locale does or does not take UTF-8 and whose TERM is
/// `term`: ASCII without UTF-8; quarter blocks on the Linux console, whose fonts have no Braille;
/// Braille elsewhere.
CellGlyphs cellGlyphsFor(bool utf8Locale, std::string_view term);

/// Row and column counted from 1. Braille and ASCII cells take the picture's ground from the whole
/// page, so drawing a page cell by cell is slow: pagePicture draws it at once.
CellPicture cellPicture(const Page& page, int row, int column,
                        CellGlyphs glyphs = CellGlyphs::kQuarterBlocks);

/// Every cell's picture, row by row (80x30).
std::vector<CellPicture> pagePicture(const Page& page, CellGlyphs glyphs);

/// The block character whose filled quarters are `mask` (1 upper left, 2 upper right, 4 lower
/// left, 8 lower right); 0 gives the full block drawn in the background colour's stead.
char32_t quadrantGlyph(unsigned mask);

/// The ASCII character shaped most like the quarters of `mask` (as quadrantGlyph; 0 a space).
char32_t asciiQuadrantGlyph(unsigned mask);

/// The Braille character of `dots`: bit 2*row + column is the dot in row 0..3 (from the top) and
/// column 0..1 (from the left).
char32_t brailleGlyph(unsigned dots);

/// The ASCII character nearest to the glyph of code page 437 `code`: itself for 32..126, box
/// drawing as + - | =, shades and blocks as #, letters with accents as the plain letter.
char cp437ToAscii(std::uint8_t code);

}  // namespace strav::terminal
