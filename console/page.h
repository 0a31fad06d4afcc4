#pragma once
// What the console shows: the 640x480 page of colour attributes, its 16-entry palette, and the
// 80x30 grid of the text last printed into each cell. Front-ends read it; only the console writes.

#include <array>
#include <cstdint>

namespace strav {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 480;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

/// A colour as the display hardware takes it: three levels of 0 to 63.
struct Rgb6 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

/// A text cell: the code page 437 character and attribute last printed there. `graphics` is set
/// when drawing (viewport, point, box) has touched the cell's pixels since then, so a front-end
/// that shows characters knows to show the pixels of that cell instead.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0;
  bool graphics = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

/// Where typing goes while a line is being typed: front-ends that show a person the page mark this
/// cell (it is not part of the pixels, so pictures of the page never show it).
struct TextCursor {
  bool visible = false;
  int row = 1;  ///< counted from 1
  int column = 1;
  std::uint8_t attribute = 7;  ///< the colour in force while typing
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

struct Page {
  std::array<std::uint8_t, kPageWidth * kPageHeight> pixels{};  ///< attribute per pixel, row-major
  std::array<Rgb6, 16> palette{};
  std::array<Cell, kTextColumns * kTextRows> cells{};
  TextCursor cursor;
  std::uint64_t version = 0;  ///< changes whenever anything visible changes

  std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * kPageWidth + x)]; }
  /// Row and column counted from 1.
  const Cell& cell(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
};

}  // namespace strav
