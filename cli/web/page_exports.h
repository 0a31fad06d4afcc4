#pragma once
// What the web page asks of the running program between its waits: the inputs as F7 would write
// them, a save now (the tab is being left), a check of a settings file before it is stored, and the
// inputs as `strav calc` options for the pictures beside the screen.

#include <string>
#include <string_view>

#include "control/settings_file.h"

namespace strav {

class SettingsStore;
struct StubState;

namespace web {

/// The largest settings file the page stores: the program's own limit (control/settings_file.h).
inline constexpr std::size_t kSettingsLimitBytes = kSettingsFileLimit;

/// The run the page talks to: its record, and its settings store while it runs (null once it
/// ended).
struct PageRun {
  StubState* state = nullptr;
  SettingsStore* settings = nullptr;
};
PageRun& currentRun();

/// Why the bytes of a settings file cannot start the program as strav1.dat (too large, ending
/// early, a number out of range, a damaged item, values that fault in the first pass), or empty
/// when they can.
std::string settingsFileProblem(std::string_view bytes);

/// `text` with its runs of spaces made one and its ends trimmed.
std::string collapsedSpaces(std::string_view text);

/// The key that edits the field of the main screen printed over the cell (`row`, `column`),
/// counted from 1: a field's letter, `o` for the termination's rows, `c` for the open end's
/// extension; 0 for any other cell.
char fieldKeyAt(int row, int column);

/// The inputs of `s` as `strav calc` options, one argument a line: each real written so that it
/// reads back to the same single.
std::string calcOptions(const StubState& s);

}  // namespace web
}  // namespace strav
