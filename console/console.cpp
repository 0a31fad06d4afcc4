#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fault.h"
#include "console/font.h"

namespace strav {

namespace {

/// The palette after setScreenMode: red, green, blue levels (0..63) of each attribute.
constexpr std::array<Rgb6, 16> kDefaultPalette = {{
    {0, 0, 0},     // 0  black (the background)
    {0, 0, 42},    // 1  blue
    {0, 42, 0},    // 2  green
    {0, 42, 42},   // 3  cyan
    {42, 0, 0},    // 4  red
    {42, 0, 42},   // 5  magenta
    {42, 21, 0},   // 6  brown
    {42, 42, 42},  // 7  light grey
    {21, 21, 21},  // 8  dark grey
    {21, 21, 63},  // 9  light blue
    {21, 63, 21},  // 10 light green
    {21, 63, 63},  // 11 light cyan
    {63, 21, 21},  // 12 light red
    {63, 21, 63},  // 13 light magenta
    {63, 63, 21},  // 14 yellow
    {63, 63, 63},  // 15 white
}};

constexpr int kTabStop = 8;
constexpr long kPaletteLevelBits = 0x3f3f3fL;  // three 6-bit levels in bytes 0, 1 and 2

constexpr std::uint8_t kBell = 7, kTab = 9, kLineFeed = 10, kHome = 11, kFormFeed = 12,
                       kReturn = 13, kCursorRight = 28, kCursorLeft = 29, kCursorUp = 30,
                       kCursorDown = 31;

[[noreturn]] void illegalFunctionCall() {
  raiseFault(fault_text::kIllegalFunctionCall);
}

void requireAttribute(int attribute) {
  if (attribute < 0 || attribute > 15) illegalFunctionCall();
}

/// Nearest pixel of a page coordinate; false when it lies outside [low, high] (or is not a
/// number), so huge world coordinates never reach an integer conversion.
bool nearestPixelWithin(double coordinate, int low, int high, int& pixel) {
  const double rounded = std::floor(coordinate + 0.5);
  if (!(rounded >= low && rounded <= high)) return false;
  pixel = static_cast<int>(rounded);
  return true;
}

}  // namespace

Console::Console(Frontend& frontend) : frontend_(frontend) {
  page_.palette = kDefaultPalette;
}

// --- Bounds

std::uint8_t* Console::pixelAt(int x, int y) {
  if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight) return nullptr;
  return &page_.pixels[static_cast<std::size_t>(y) * kPageWidth + static_cast<std::size_t>(x)];
}

Cell* Console::cellAt(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return nullptr;
  return &page_.cells[static_cast<std::size_t>(row - 1) * kTextColumns +
                      static_cast<std::size_t>(column - 1)];
}

// --- Screen mode and palette

void Console::setScreenMode() {
  page_.pixels.fill(0);
  page_.cells.fill(Cell{});
  page_.palette = kDefaultPalette;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  colour_ = 15;
  windowTop_ = 1;
  windowBottom_ = 29;
  viewport_.reset();
  world_.reset();
  markChanged();
}

void Console::setPaletteEntry(int attribute, long value) {
  requireAttribute(attribute);
  if (value == -1) return;
  if (value < 0 || (value & ~kPaletteLevelBits) != 0) illegalFunctionCall();
  page_.palette[static_cast<std::size_t>(attribute)] = {
      static_cast<std::uint8_t>(value & 0x3f), static_cast<std::uint8_t>(value >> 8 & 0x3f),
      static_cast<std::uint8_t>(value >> 16 & 0x3f)};
  markChanged();
}

// --- Text

void Console::setColour(int attribute) {
  requireAttribute(attribute);
  colour_ = attribute;
}

void Console::positionCursor(int row, int column) {
  const bool rowAllowed = (row >= windowTop_ && row <= windowBottom_) || row == kTextRows;
  if (!rowAllowed || column < 1 || column > kTextColumns) illegalFunctionCall();
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Console::setTextWindow(int top, int bottom) {
  if (top < 1 || top > bottom || bottom > kTextRows) illegalFunctionCall();
  windowTop_ = top;
  windowBottom_ = bottom;
  cursorRow_ = top;
  cursorColumn_ = 1;
}

void Console::clearScreen(ClearArea area) {
  if (area != ClearArea::kAll && viewport_) {
    clearPixels(*viewport_);  // the frame outside the viewport and the cursor stay
  } else {
    clearPixels({0, 0, kPageWidth - 1, kPageHeight - 1});
    cursorRow_ = windowTop_;
    cursorColumn_ = 1;
  }
  markChanged();
}

void Console::printText(std::string_view text, bool withLineEnd) {
  for (char c : text) drawCharacter(static_cast<std::uint8_t>(c));
  if (withLineEnd) lineEnd();
}

void Console::printGlyphs(std::string_view text) {
  for (char c : text) drawGlyph(static_cast<std::uint8_t>(c));
}

void Console::lineEnd() {
  cursorColumn_ = 1;
  if (cursorRow_ == kTextRows && windowBottom_ < kTextRows) cursorRow_ = windowBottom_;
  if (cursorRow_ == windowBottom_) {
    scrollWindowUp();
  } else {
    ++cursorRow_;
  }
}

void Console::beep() {
  frontend_.beep();
}

void Console::showTextCursor(int row, int column) {
  if (cellAt(row, column) == nullptr) illegalFunctionCall();
  const TextCursor shown{true, row, column, static_cast<std::uint8_t>(colour_)};
  if (page_.cursor == shown) return;
  page_.cursor = shown;
  markChanged();
}

void Console::hideTextCursor() {
  if (!page_.cursor.visible) return;
  page_.cursor.visible = false;
  markChanged();
}

void Console::drawCharacter(std::uint8_t code) {
  switch (code) {
    case kBell:
      beep();
      return;
    case kTab:
      tabToNextStop();
      return;
    case kLineFeed:
    case kReturn:
      lineEnd();
      return;
    case kHome:
      cursorRow_ = windowTop_;
      cursorColumn_ = 1;
      return;
    case kFormFeed:
      clearTextRows(windowTop_, windowBottom_);
      cursorRow_ = windowTop_;
      cursorColumn_ = 1;
      return;
    case kCursorRight:
      cursorColumn_ = std::min(cursorColumn_ + 1, kTextColumns);
      return;
    case kCursorLeft:
      cursorColumn_ = std::max(std::min(cursorColumn_, kTextColumns) - 1, 1);
      return;
    case kCursorUp:
      if (cursorRow_ > windowTop_ && cursorRow_ <= windowBottom_) --cursorRow_;
      return;
    case kCursorDown:
      if (cursorRow_ >= windowTop_ && cursorRow_ < windowBottom_) ++cursorRow_;
      return;
    default:
      break;
  }
  drawGlyph(code);
}

void Console::drawGlyph(std::uint8_t code) {
  // A character after column 80 first ends the line, so long texts continue on the next row.
  if (cursorColumn_ > kTextColumns) lineEnd();
  putGlyph(cursorRow_, cursorColumn_, code);
  ++cursorColumn_;
}

void Console::tabToNextStop() {
  do {
    drawCharacter(' ');
  } while ((cursorColumn_ - 1) % kTabStop != 0);
}

void Console::putGlyph(int row, int column, std::uint8_t code) {
  Cell* cell = cellAt(row, column);
  if (cell == nullptr) return;
  *cell = Cell{code, static_cast<std::uint8_t>(colour_), false};
  const Glyph& glyph = glyphOf(code);
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint8_t* pixel = pixelAt(left, top + y);
    for (int x = 0; x < kCellWidth; ++x) {
      const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
      pixel[x] = set ? static_cast<std::uint8_t>(colour_) : 0;
    }
  }
  markChanged();
}

// Scrolling the text window by one row: move the band, then clear what it exposed.
//
//   row top      AAAA        BBBB   <- row top is lost
//   row top+1    BBBB  --->  CCCC
//   row bottom   CCCC        ....   <- exposed: cleared to attribute 0
//
// Pixels and cells move together; rows outside the window and all columns keep their place.
void Console::scrollWindowUp() {
  const int bandTop = (windowTop_ - 1) * kCellHeight;
  const int bandBottom = windowBottom_ * kCellHeight - 1;
  for (int y = bandTop; y + kCellHeight <= bandBottom; ++y)
    std::memcpy(pixelAt(0, y), pixelAt(0, y + kCellHeight), kPageWidth);
  for (int row = windowTop_; row < windowBottom_; ++row)
    std::copy_n(cellAt(row + 1, 1), kTextColumns, cellAt(row, 1));
  clearTextRows(windowBottom_, windowBottom_);
}

void Console::clearTextRows(int top, int bottom) {
  clearPixels({0, (top - 1) * kCellHeight, kPageWidth - 1, bottom * kCellHeight - 1});
}

void Console::clearPixels(const PixelBox& box) {
  for (int y = box.y1; y <= box.y2; ++y)
    for (int x = box.x1; x <= box.x2; ++x)
      if (std::uint8_t* pixel = pixelAt(x, y)) *pixel = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    const int top = (row - 1) * kCellHeight, bottom = top + kCellHeight - 1;
    for (int column = 1; column <= kTextColumns; ++column) {
      const int left = (column - 1) * kCellWidth, right = left + kCellWidth - 1;
      const bool touched = left <= box.x2 && right >= box.x1 && top <= box.y2 && bottom >= box.y1;
      if (!touched) continue;
      const bool whole = left >= box.x1 && right <= box.x2 && top >= box.y1 && bottom <= box.y2;
      Cell* cell = cellAt(row, column);
      if (whole) {
        *cell = Cell{};
      } else {
        cell->graphics = true;
      }
    }
  }
  markChanged();
}

void Console::paintPixels(const PixelBox& box, std::uint8_t attribute) {
  for (int y = box.y1; y <= box.y2; ++y)
    for (int x = box.x1; x <= box.x2; ++x)
      if (std::uint8_t* pixel = pixelAt(x, y)) {
        *pixel = attribute;
        cellAt(y / kCellHeight + 1, x / kCellWidth + 1)->graphics = true;
      }
  markChanged();
}

// --- Keyboard

OrEnd<Key> Console::pollKey() {
  if (const std::optional<RunEnd> end = frontend_.deliverKeys(keys_, KeyWait::kNo)) return *end;
  return keys_.take();
}

OrEnd<Key> Console::nextKey() {
  for (;;) {
    OrEnd<Key> key = pollKey();
    if (key.ended() || !key.value().isNone()) return key;
    presentIfChanged();
    if (const std::optional<RunEnd> end = frontend_.deliverKeys(keys_, KeyWait::kUntilKey))
      return *end;
  }
}

std::optional<RunEnd> Console::waitForKey() {
  presentIfChanged();
  // Released by a new press, not by the queue: keys already waiting do not end the wait.
  const std::uint64_t pressesBefore = keys_.pressCount();
  while (keys_.pressCount() == pressesBefore) {
    if (const std::optional<RunEnd> end = frontend_.deliverKeys(keys_, KeyWait::kNewPress))
      return end;
  }
  return std::nullopt;
}

void Console::presentIfChanged() {
  if (page_.version == presentedVersion_) return;
  frontend_.present(page_);
  presentedVersion_ = page_.version;
}

// --- Graphics

void Console::setViewport(int x1, int y1, int x2, int y2, int fillAttribute, int borderAttribute) {
  requireAttribute(fillAttribute);
  requireAttribute(borderAttribute);
  if (pixelAt(x1, y1) == nullptr || pixelAt(x2, y2) == nullptr) illegalFunctionCall();
  const PixelBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  paintPixels(box, static_cast<std::uint8_t>(fillAttribute));
  // The frame lies one pixel outside the viewport, where the page has room for it.
  const auto border = static_cast<std::uint8_t>(borderAttribute);
  paintPixels({box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y1 - 1}, border);
  paintPixels({box.x1 - 1, box.y2 + 1, box.x2 + 1, box.y2 + 1}, border);
  paintPixels({box.x1 - 1, box.y1, box.x1 - 1, box.y2}, border);
  paintPixels({box.x2 + 1, box.y1, box.x2 + 1, box.y2}, border);
  viewport_ = box;
}

void Console::setWorldWindow(double x1, double y1, double x2, double y2) {
  if (x1 == x2 || y1 == y2) illegalFunctionCall();
  world_ = WorldWindow{std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

Console::PixelBox Console::drawingArea() const {
  return viewport_.value_or(PixelBox{0, 0, kPageWidth - 1, kPageHeight - 1});
}

// The world window maps its left edge onto the viewport's left column and its right edge onto the
// right column; the top edge onto the top row and the bottom edge onto the bottom row (y upwards).
// Without a world window, coordinates are pixels relative to the viewport's top-left corner.
double Console::pageX(double x) const {
  const PixelBox area = drawingArea();
  if (!world_) return area.x1 + x;
  return area.x1 + (x - world_->left) * (area.x2 - area.x1) / (world_->right - world_->left);
}

double Console::pageY(double y) const {
  const PixelBox area = drawingArea();
  if (!world_) return area.y1 + y;
  return area.y1 + (world_->top - y) * (area.y2 - area.y1) / (world_->top - world_->bottom);
}

void Console::plotPoint(double x, double y, int attribute) {
  requireAttribute(attribute);
  const PixelBox area = drawingArea();
  int px = 0, py = 0;
  if (!nearestPixelWithin(pageX(x), area.x1, area.x2, px) ||
      !nearestPixelWithin(pageY(y), area.y1, area.y2, py))
    return;
  paintPixels({px, py, px, py}, static_cast<std::uint8_t>(attribute));
}

void Console::fillBox(double x1, double y1, double x2, double y2, int attribute) {
  requireAttribute(attribute);
  const PixelBox area = drawingArea();
  double left = std::floor(pageX(x1) + 0.5), right = std::floor(pageX(x2) + 0.5);
  double top = std::floor(pageY(y1) + 0.5), bottom = std::floor(pageY(y2) + 0.5);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Nothing of the box inside the viewport (or an edge that is not a number): nothing to draw.
  if (!(right >= area.x1 && left <= area.x2 && bottom >= area.y1 && top <= area.y2)) return;
  const auto clip = [](double edge, int low, int high) {
    return static_cast<int>(std::clamp(edge, static_cast<double>(low), static_cast<double>(high)));
  };
  paintPixels({clip(left, area.x1, area.x2), clip(top, area.y1, area.y2),
               clip(right, area.x1, area.x2), clip(bottom, area.y1, area.y2)},
              static_cast<std::uint8_t>(attribute));
}

}  // namespace strav
