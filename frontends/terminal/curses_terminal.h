#pragma once
// The terminal front-end itself. Only this folder sees curses; the rest of the program knows it
// through terminal_frontend.h.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// After the standard headers: curses is C and defines names of its own.
#include <curses.h>

#include "frontends/terminal/cell_picture.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_keys.h"
#include "console/frontend.h"

namespace strav::terminal {

class CursesTerminal final : public Frontend {
 public:
  /// Takes over the terminal on standard input and output. Throws std::runtime_error.
  CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  ~CursesTerminal() override;

  void present(const Page& page) override;
  void beep() override;
  /// Reads the terminal's keys. SIGTERM, SIGHUP or SIGINT, or a terminal that has gone:
  /// RunEnd::kStopSignalled.
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override;

 private:
  void draw();
  void drawTooSmallNotice(int rows, int columns);
  /// The curses colour pair of two attributes in the current palette.
  int pairOf(std::uint8_t foreground, std::uint8_t background);
  /// One read from the terminal, waiting up to `milliseconds` (0: not at all); false when nothing
  /// came.
  bool readOnce(int milliseconds, std::vector<Key>& keys);

  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::kNone;
  CellGlyphs glyphs_ = CellGlyphs::kBraille;
  std::unique_ptr<Page> shown_;  // the last page presented, for redrawing after a resize
  std::map<std::pair<int, int>, int> pairs_;  // (foreground, background) colour numbers -> pair
  std::array<Rgb6, 16> pairsPalette_{};
  TerminalKeyDecoder decoder_;
  bool restored_ = false;
  bool gone_ = false;  // the terminal hung up: no key will come
};

}  // namespace strav::terminal
