#include "frontends/sdl/window_frame.h"

#include <algorithm>

#include "console/page_png.h"

namespace strav::window {

Area pageArea(int drawableWidth, int drawableHeight) {
  // Never below 1: a shrunk page blurs its digits (1.60 read as 1.68). A drawable smaller than
  // the page, for the moment until the window is back at its minimum size, shows it from the
  // top left.
  const int scale = std::max(1, std::min(drawableWidth / kPageWidth, drawableHeight / kPageHeight));
  Area area;
  area.width = kPageWidth * scale;
  area.height = kPageHeight * scale;
  area.x = std::max(0, (drawableWidth - area.width) / 2);
  area.y = std::max(0, (drawableHeight - area.height) / 2);
  return area;
}

int initialScale(int usableWidth, int usableHeight) {
  constexpr int kTitleBarRoom = 40;
  return std::max(1,
                  std::min(usableWidth / kPageWidth, (usableHeight - kTitleBarRoom) / kPageHeight));
}

std::uint8_t eightBitLevel(std::uint8_t sixBitLevel) {
  // The same widening as the PNG of the page, so a screenshot and the PNG agree pixel for pixel.
  return levelTo8Bits(std::min<std::uint8_t>(sixBitLevel, 63));
}

std::uint32_t argbOf(Rgb6 colour) {
  return 0xFF000000u | (std::uint32_t{eightBitLevel(colour.red)} << 16) |
         (std::uint32_t{eightBitLevel(colour.green)} << 8) | eightBitLevel(colour.blue);
}

void pageToArgb(const Page& page, std::vector<std::uint32_t>& out) {
  std::uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = argbOf(page.palette[static_cast<std::size_t>(i)]);
  out.resize(page.pixels.size());
  for (std::size_t i = 0; i < page.pixels.size(); ++i) out[i] = colours[page.pixels[i] & 15];
  const TextCursor& cursor = page.cursor;
  if (!cursor.visible) return;
  const int left = (cursor.column - 1) * kCellWidth;
  for (int y = cursor.row * kCellHeight - 2; y < cursor.row * kCellHeight; ++y) {
    for (int x = left; x < left + kCellWidth; ++x) {
      out[static_cast<std::size_t>(y * kPageWidth + x)] = colours[cursor.attribute & 15];
    }
  }
}

}  // namespace strav::window
