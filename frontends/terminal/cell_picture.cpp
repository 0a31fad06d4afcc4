#include "frontends/terminal/cell_picture.h"

#include <array>

#include "console/cp437.h"

namespace strav::terminal {

namespace {

// A quarter of a cell is 4x8 pixels; it shows ink when at least this many of its 32 pixels differ
// from the cell's ground. Lines one pixel wide show (4 or 8 pixels), lone dots do not.
constexpr int kInkPixels = 4;

using Counts = std::array<int, 16>;

int mostCommon(const Counts& counts, int skip = -1) {
  int best = -1;
  for (int a = 0; a < 16; ++a) {
    if (a == skip || counts[static_cast<std::size_t>(a)] == 0) continue;
    if (best < 0 || counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(best)])
      best = a;
  }
  return best;
}

Counts cellCounts(const Page& page, int row, int column) {
  Counts counts{};
  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  for (int y = top; y < top + kCellHeight; ++y) {
    for (int x = left; x < left + kCellWidth; ++x) ++counts[page.pixel(x, y) & 15];
  }
  return counts;
}

/// The ground of the page's pictures: the colour most of the pixels of graphics cells hold.
int pictureGround(const Page& page) {
  Counts counts{};
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (!page.cell(row, column).graphics) continue;
      const Counts cell = cellCounts(page, row, column);
      for (std::size_t a = 0; a < 16; ++a) counts[a] += cell[a];
    }
  }
  return mostCommon(counts);
}

/// The quarters that show ink (see quadrantGlyph), the cell's ground and its ink.
struct Quarters {
  unsigned mask = 0;
  int ground = 0;
  int ink = -1;
};

Quarters quarters(const Page& page, int row, int column) {
  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  Counts whole{};
  std::array<Counts, 4> quarterCounts{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int attribute = page.pixel(left + x, top + y) & 15;
      const int quarter = (x >= kCellWidth / 2 ? 1 : 0) + (y >= kCellHeight / 2 ? 2 : 0);
      ++whole[static_cast<std::size_t>(attribute)];
      ++quarterCounts[static_cast<std::size_t>(quarter)][static_cast<std::size_t>(attribute)];
    }
  }
  Quarters result;
  result.ground = mostCommon(whole);
  result.ink = mostCommon(whole, result.ground);
  if (result.ink < 0) return result;
  for (unsigned q = 0; q < 4; ++q) {
    int differing = 0;
    for (int a = 0; a < 16; ++a) {
      if (a != result.ground) differing += quarterCounts[q][static_cast<std::size_t>(a)];
    }
    if (differing >= kInkPixels) result.mask |= 1u << q;
  }
  return result;
}

CellPicture quarterPicture(const Page& page, int row, int column) {
  const Quarters q = quarters(page, row, column);
  const auto ground = static_cast<std::uint8_t>(q.ground);
  if (q.mask == 0) return {quadrantGlyph(0), ground, ground};
  return {quadrantGlyph(q.mask), static_cast<std::uint8_t>(q.ink), ground};
}

/// Braille and ASCII keep one ground, the picture's, in all their cells, and show the rest as
/// dots (or ASCII shapes) in the cell's ink: dots are small, and a cell whose ground turned to the
/// ink's colour where the ink covers most of it would show a bar of dots as solid there and as
/// dots beside it. A part shows when at least half of its pixel columns have at least half of
/// their pixels off the ground, so the parts follow an edge to the nearest part; colours that hold
/// only a few pixels of the cell (the lone dots of a grid) do not count. `partRows` is 4 for
/// Braille (4x4 pixels a dot), 2 for ASCII (4x8 pixels a quarter); the part in row r, column c is
/// bit 2r + c.
CellPicture partsPicture(const Page& page, int row, int column, int ground, int partRows) {
  const Counts counts = cellCounts(page, row, column);
  const int ink = mostCommon(counts, ground);
  const auto groundAttribute = static_cast<std::uint8_t>(ground);
  const bool braille = partRows == 4;
  if (ink < 0) return {braille ? brailleGlyph(0) : U' ', groundAttribute, groundAttribute};
  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  const int partWidth = kCellWidth / 2, partHeight = kCellHeight / partRows;
  unsigned parts = 0;
  for (int partRow = 0; partRow < partRows; ++partRow) {
    for (int partColumn = 0; partColumn < 2; ++partColumn) {
      // Column by column, so that a part the end of a bar cuts through still shows the bar's
      // full height.
      int inkedColumns = 0;
      for (int x = left + partColumn * partWidth; x < left + (partColumn + 1) * partWidth; ++x) {
        int inked = 0;
        for (int y = top + partRow * partHeight; y < top + (partRow + 1) * partHeight; ++y) {
          const int attribute = page.pixel(x, y) & 15;
          const bool counted = counts[static_cast<std::size_t>(attribute)] >= kInkPixels;
          if (attribute != ground && counted) ++inked;
        }
        if (2 * inked >= partHeight) ++inkedColumns;
      }
      if (2 * inkedColumns >= partWidth) parts |= 1u << (2 * partRow + partColumn);
    }
  }
  const auto inkAttribute = parts == 0 ? groundAttribute : static_cast<std::uint8_t>(ink);
  return {braille ? brailleGlyph(parts) : asciiQuadrantGlyph(parts), inkAttribute, groundAttribute};
}

CellPicture textPicture(const Cell& cell, CellGlyphs glyphs) {
  const char32_t glyph = glyphs == CellGlyphs::kAscii
                             ? static_cast<char32_t>(cp437ToAscii(cell.character))
                             : cp437ToUnicode(cell.character);
  return {glyph, cell.attribute, 0};
}

CellPicture picture(const Page& page, int row, int column, CellGlyphs glyphs, int ground) {
  const Cell& cell = page.cell(row, column);
  if (!cell.graphics) return textPicture(cell, glyphs);
  switch (glyphs) {
    case CellGlyphs::kBraille:
      return partsPicture(page, row, column, ground, 4);
    case CellGlyphs::kQuarterBlocks:
      return quarterPicture(page, row, column);
    case CellGlyphs::kAscii:
      return partsPicture(page, row, column, ground, 2);
  }
  return {};
}

}  // namespace

CellGlyphs cellGlyphsFor(bool utf8Locale, std::string_view term) {
  if (!utf8Locale) return CellGlyphs::kAscii;
  if (term == "linux" || term.substr(0, 6) == "linux-") return CellGlyphs::kQuarterBlocks;
  return CellGlyphs::kBraille;
}

CellPicture cellPicture(const Page& page, int row, int column, CellGlyphs glyphs) {
  const bool ofPicture = glyphs != CellGlyphs::kQuarterBlocks && page.cell(row, column).graphics;
  return picture(page, row, column, glyphs, ofPicture ? pictureGround(page) : 0);
}

std::vector<CellPicture> pagePicture(const Page& page, CellGlyphs glyphs) {
  const int ground = glyphs != CellGlyphs::kQuarterBlocks ? pictureGround(page) : 0;
  std::vector<CellPicture> cells;
  cells.reserve(static_cast<std::size_t>(kTextRows * kTextColumns));
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column)
      cells.push_back(picture(page, row, column, glyphs, ground));
  }
  return cells;
}

char32_t quadrantGlyph(unsigned mask) {
  // Indexed by the mask: upper left 1, upper right 2, lower left 4, lower right 8.
  static constexpr char32_t kGlyphs[16] = {
      U'\u2588', U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  return kGlyphs[mask & 15];
}

char32_t asciiQuadrantGlyph(unsigned mask) {
  // Indexed as quadrantGlyph: the upper left alone ', the top half ", the left half [, the upper
  // right and lower left /, all but the lower right F, ...
  static constexpr char kGlyphs[] = " '`\",[/F.\\]7_LJ#";
  return static_cast<char32_t>(kGlyphs[mask & 15]);
}

char32_t brailleGlyph(unsigned dots) {
  // Unicode numbers the dots down the left column (1, 2, 3), down the right (4, 5, 6), and then
  // the bottom row (7 left, 8 right): bit n - 1 for dot n.
  static constexpr unsigned kBitOfDot[8] = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};
  unsigned bits = 0;
  for (unsigned dot = 0; dot < 8; ++dot) {
    if ((dots >> dot) & 1u) bits |= kBitOfDot[dot];
  }
  return U'\u2800' + bits;
}

char cp437ToAscii(std::uint8_t code) {
  // Codes 0 to 31, eight a row: a space, faces, suits, dots, symbols, arrows and triangles.
  static constexpr char kLow[] =
      " oO****."
      "#o#mfdd*"
      "><|!PS-|"
      "^v><L-^v";
  // Codes 128 to 255, eight a row: letters, currency, punctuation, shades, box drawing, blocks,
  // Greek letters and mathematical signs.
  static constexpr char kHigh[] =
      "Cueaaaac"
      "eeeiiiAA"
      "EaAooouu"
      "yOUcLYPf"
      "aiounNao"
      "?--%%!<>"
      "###|++++"
      "++|+++++"
      "++++-+++"
      "+++++=++"
      "++++++++"
      "+++#####"
      "aBGpEsut"
      "OOOd8oen"
      "=+><()/~"
      "o..vn2# ";
  static_assert(sizeof kLow == 32 + 1 && sizeof kHigh == 128 + 1);
  if (code < 32) return kLow[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '^';  // the house
  return kHigh[code - 128];
}

}  // namespace strav::terminal
