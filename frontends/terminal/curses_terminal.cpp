#include "frontends/terminal/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frontends/terminal/cell_picture.h"
#include "frontends/terminal/terminal_signals.h"
#include "console/stop_signals.h"

namespace strav::terminal {

namespace {

using Clock = TerminalKeyDecoder::Clock;
constexpr auto kIdleWait =
    std::chrono::milliseconds(200);  // one idle deliverKeys sleeps at most this
constexpr int kEscapeDelayMilliseconds =
    25;  // how long curses waits for the rest of a key's sequence

/// The characters the terminal is drawn with follow the locale's character type: UTF-8 gives the
/// whole of code page 437 and Braille, anything else plain ASCII. A locale named for UTF-8 that
/// this system lacks still means a UTF-8 terminal: C.UTF-8 stands in. Only LC_CTYPE: numbers keep
/// the C locale's point.
bool useLocaleCharacters() {
  if (std::setlocale(LC_CTYPE, "") != nullptr)
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  const std::string wanted = name != nullptr ? name : "";
  const bool utf8 =
      wanted.find("UTF-8") != std::string::npos || wanted.find("utf8") != std::string::npos ||
      wanted.find("utf-8") != std::string::npos || wanted.find("UTF8") != std::string::npos;
  return utf8 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

std::string capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  return text;
}

/// Whether the terminal has gone (its emulator or connection closed): a read then gives nothing
/// at once and for ever, and no SIGHUP need come (it goes to the terminal's session only).
bool terminalGone() {
  pollfd ends[2] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}};
  if (::poll(ends, 2, 0) <= 0) return false;
  for (const pollfd& end : ends)
    if ((end.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  return false;
}

int milliseconds(Clock::duration duration) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

CursesTerminal::CursesTerminal() {
  const bool utf8 = useLocaleCharacters();
  const char* term = std::getenv("TERM");
  glyphs_ = cellGlyphsFor(utf8, term != nullptr ? term : "");
  catchSignals(STDIN_FILENO);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    forgetTerminal();
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  set_term(screen_);
  if (capability("cup").empty()) {
    // A terminal that cannot place the cursor (TERM=dumb) cannot show the screen.
    endwin();
    delscreen(screen_);
    forgetTerminal();
    throw std::runtime_error(std::string("the terminal cannot place the cursor (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  setCrashResetText(capability("sgr0") + capability("cnorm") + capability("rmcup"));
  raw();  // Ctrl+C, Ctrl+S and the like are keys of the program
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelayMilliseconds);
  curs_set(0);
  if (has_colors()) {
    start_color();
    depth_ = colourDepth(COLORS, tigetflag("RGB") > 0);
  }
  werase(stdscr);
  wrefresh(stdscr);
}

CursesTerminal::~CursesTerminal() {
  restore();
}

void CursesTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  curs_set(1);
  endwin();
  forgetTerminal();
  delscreen(screen_);
  screen_ = nullptr;
}

void CursesTerminal::beep() {
  if (!restored_) ::beep();
}

void CursesTerminal::present(const Page& page) {
  if (restored_) return;
  if (shown_ && shown_->version == page.version) return;
  if (!shown_) shown_ = std::make_unique<Page>();
  *shown_ = page;
  draw();
}

int CursesTerminal::pairOf(std::uint8_t foreground, std::uint8_t background) {
  const int fg = terminalColour(pairsPalette_[foreground & 15], depth_);
  const int bg = terminalColour(pairsPalette_[background & 15], depth_);
  const auto found = pairs_.find({fg, bg});
  if (found != pairs_.end()) return found->second;
  const int pair = static_cast<int>(pairs_.size()) + 1;
  if (pair >= COLOR_PAIRS || init_extended_pair(pair, fg, bg) == ERR) return 0;
  pairs_.emplace(std::make_pair(fg, bg), pair);
  return pair;
}

void CursesTerminal::drawTooSmallNotice(int rows, int columns) {
  werase(stdscr);
  const std::string lines[] = {
      "STRAV needs a terminal of at least 80 columns and 30 rows;",
      "this one has " + std::to_string(columns) + " columns and " + std::to_string(rows) + " rows.",
      "Please enlarge it.",
  };
  int row = 0;
  for (const auto& line : lines) {
    if (row >= rows) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), columns);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::draw() {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < kTextRows || columns < kTextColumns) {
    drawTooSmallNotice(rows, columns);
    return;
  }
  if (!shown_) return;
  if (shown_->palette != pairsPalette_ || pairs_.empty()) {
    // New colours: the pairs are defined afresh as the cells ask for them.
    pairs_.clear();
    pairsPalette_ = shown_->palette;
  }
  const bool colours = depth_ != ColourDepth::kNone;
  const std::vector<CellPicture> pictures = pagePicture(*shown_, glyphs_);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const CellPicture& picture =
          pictures[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
      const wchar_t text[2] = {static_cast<wchar_t>(picture.glyph), L'\0'};
      int pair = colours ? pairOf(picture.foreground, picture.background) : 0;
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, &pair);
      // The lower right corner of the terminal reports an error (the cursor cannot move on) but
      // is drawn all the same.
      mvwadd_wch(stdscr, row - 1, column - 1, &cell);
    }
  }
  // The terminal's own cursor marks where typing goes while a line is typed.
  const TextCursor& cursor = shown_->cursor;
  if (cursor.visible) wmove(stdscr, cursor.row - 1, cursor.column - 1);
  curs_set(cursor.visible ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
}

bool CursesTerminal::readOnce(int waitMilliseconds, std::vector<Key>& keys) {
  wtimeout(stdscr, waitMilliseconds);
  wint_t input = 0;
  const int kind = wget_wch(stdscr, &input);
  if (kind == ERR) return false;
  const auto now = Clock::now();
  if (kind == KEY_CODE_YES) {
    if (input == KEY_RESIZE) {
      werase(stdscr);
      draw();
      return true;
    }
    const char* name = keyname(static_cast<int>(input));
    decoder_.namedKey(name != nullptr ? name : "", now, keys);
  } else {
    decoder_.character(static_cast<char32_t>(input), now, keys);
  }
  return true;
}

std::optional<RunEnd> CursesTerminal::deliverKeys(KeyQueue& queue, KeyWait wait) {
  // A terminal that has gone ends the run as its hangup signal does.
  if (stopSignalled() || gone_) return RunEnd::kStopSignalled;
  if (restored_) return std::nullopt;
  const bool mayWait = wait == KeyWait::kNewPress || (wait == KeyWait::kUntilKey && queue.empty());
  const auto deadline = Clock::now() + kIdleWait;
  std::vector<Key> keys;
  while (!stopSignalled()) {
    const auto now = Clock::now();
    int waitMilliseconds = 0;
    if (const auto hold = decoder_.holdTimeLeft(now)) {
      waitMilliseconds = milliseconds(*hold);
    } else if (mayWait && keys.empty() && now < deadline) {
      // Curses sleeps in the system until a byte arrives or the time is up: no busy loop.
      waitMilliseconds = milliseconds(deadline - now);
    }
    if (readOnce(waitMilliseconds, keys)) continue;
    if (terminalGone()) {
      gone_ = true;
      break;
    }
    const auto after = Clock::now();
    decoder_.quiet(after, keys);
    if (decoder_.holdTimeLeft(after)) continue;
    if (!keys.empty() || !mayWait || after >= deadline) break;
  }
  for (const Key& key : keys) queue.press(key);
  if (stopSignalled() || gone_) return RunEnd::kStopSignalled;
  return std::nullopt;
}

}  // namespace strav::terminal
