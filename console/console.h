#pragma once
// The one service layer for screen and keyboard: the 640x480 page with its palette, the 80x30 text
// grid over it, the cursor, the colour in force, the text window, the graphics viewport and world
// window, and the key queue. Every operation given an argument outside its rules raises a fault
// ("Illegal function call") and changes nothing.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/frontend.h"
#include "console/key.h"
#include "console/page.h"
#include "console/run_end.h"

namespace strav {

/// The area a clear fills with attribute 0.
enum class ClearArea { kAll, kViewport, kDefault };

class Console {
 public:
  explicit Console(Frontend& frontend);

  // --- Screen mode and palette
  /// Page cleared to attribute 0, default palette, cursor (1,1), colour 15, text window 1..29,
  /// no viewport, no world window. The key queue is kept.
  void setScreenMode();
  /// value = red + 256*green + 65536*blue (levels 0..63); -1 leaves the entry unchanged.
  void setPaletteEntry(int attribute, long value);

  // --- Text
  void setColour(int attribute);
  void positionCursor(int row, int column);
  void setTextWindow(int top, int bottom);
  void clearScreen(ClearArea area);
  /// Prints code page 437 bytes at the cursor (control codes act as the console's rules say),
  /// then a line end when asked.
  void printText(std::string_view text, bool withLineEnd = true);
  /// Draws every byte as its glyph, control codes included, without acting on any (the echo of a
  /// typed line shows a typed Ctrl+G as its glyph instead of beeping).
  void printGlyphs(std::string_view text);
  /// Column 1; scroll the text window when on its bottom row, else the next row.
  void lineEnd();
  void beep();
  /// The typing cursor shown at a cell (row 1..30, column 1..80), or no longer shown.
  void showTextCursor(int row, int column);
  void hideTextCursor();

  // --- Keyboard (each read gives the end of the run instead when one comes from the front-end)
  /// Never waits: the oldest queued key, or no key (Key::isNone).
  OrEnd<Key> pollKey();
  /// The next key: polls, and while nothing is typed shows the page if it changed and lets the
  /// front-end wait briefly for a key, so an idle program uses no processor time.
  OrEnd<Key> nextKey();
  /// Returns at the next key press after the call; that key stays queued.
  [[nodiscard]] std::optional<RunEnd> waitForKey();

  // --- Graphics
  void setViewport(int x1, int y1, int x2, int y2, int fillAttribute, int borderAttribute);
  void setWorldWindow(double x1, double y1, double x2, double y2);
  void plotPoint(double x, double y, int attribute);
  void fillBox(double x1, double y1, double x2, double y2, int attribute);

  // --- State, for the line input, the front-ends and the tests
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  int colour() const { return colour_; }
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }
  const Page& page() const { return page_; }
  Frontend& frontend() { return frontend_; }

 private:
  /// A rectangle of page pixels, both corners included (x1 <= x2, y1 <= y2).
  struct PixelBox {
    int x1, y1, x2, y2;
  };
  struct WorldWindow {
    double left, right, bottom, top;
  };

  // The one place that checks bounds: nullptr outside the page or the grid.
  std::uint8_t* pixelAt(int x, int y);
  Cell* cellAt(int row, int column);

  void drawCharacter(std::uint8_t code);
  void drawGlyph(std::uint8_t code);
  void putGlyph(int row, int column, std::uint8_t code);
  void tabToNextStop();
  void scrollWindowUp();
  void clearTextRows(int top, int bottom);
  /// Pixels to attribute 0; cells wholly inside become blank, cells partly inside show graphics.
  void clearPixels(const PixelBox& box);
  /// Drawing: pixels to the attribute (clipped to the page); the cells touched show graphics.
  void paintPixels(const PixelBox& box, std::uint8_t attribute);
  PixelBox drawingArea() const;
  /// A world (or viewport-relative pixel) point as page coordinates, not yet rounded.
  double pageX(double x) const;
  double pageY(double y) const;
  void presentIfChanged();
  void markChanged() { ++page_.version; }

  Frontend& frontend_;
  Page page_;
  KeyQueue keys_;
  std::uint64_t presentedVersion_ = ~0ull;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int colour_ = 15;
  int windowTop_ = 1;
  int windowBottom_ = 29;
  std::optional<PixelBox> viewport_;
  std::optional<WorldWindow> world_;
};

}  // namespace strav
