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

}  // namespace

char32_t quadrantGlyph(unsigned mask) {
  // Indexed by the mask: upper left 1, upper right 2, lower left 4, lower right 8.
  static constexpr char32_t kGlyphs[16] = {
      U'\u2588', U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  return kGlyphs[mask & 15];
}

CellPicture cellPicture(const Page& page, int row, int column) {
  const Cell& cell = page.cell(row, column);
  if (!cell.graphics) return {cp437ToUnicode(cell.character), cell.attribute, 0};

  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  Counts whole{};
  std::array<Counts, 4> quarters{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int attribute = page.pixel(left + x, top + y) & 15;
      const int quarter = (x >= kCellWidth / 2 ? 1 : 0) + (y >= kCellHeight / 2 ? 2 : 0);
      ++whole[static_cast<std::size_t>(attribute)];
      ++quarters[static_cast<std::size_t>(quarter)][static_cast<std::size_t>(attribute)];
    }
  }
  const int ground = mostCommon(whole);
  const int ink = mostCommon(whole, ground);
  unsigned mask = 0;
  if (ink >= 0) {
    for (unsigned q = 0; q < 4; ++q) {
      int differing = 0;
      for (int a = 0; a < 16; ++a) {
        if (a != ground) differing += quarters[q][static_cast<std::size_t>(a)];
      }
      if (differing >= kInkPixels) mask |= 1u << q;
    }
  }
  const auto groundAttribute = static_cast<std::uint8_t>(ground);
  if (mask == 0) return {quadrantGlyph(0), groundAttribute, groundAttribute};
  return {quadrantGlyph(mask), static_cast<std::uint8_t>(ink), groundAttribute};
}

}  // namespace strav::terminal
