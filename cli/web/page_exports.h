#pragma once
// What the web page asks of the running program between its waits: the inputs as F7 would write
// them, a save now (the tab is being left), a check of a settings file before it is stored, and the
// inputs as `strav calc` options for the pictures beside the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace strav {

class RunServices;
struct StubState;

namespace web {

/// The largest settings file the page stores: a settings line is under 200 bytes, and a file far
/// beyond that is not one.
inline constexpr std::size_t kSettingsLimitBytes = 65536;

/// The run the page talks to: its record, and its services while it runs (null once it ended).
struct PageRun {
  StubState* state = nullptr;
  RunServices* services = nullptr;
  bool savingForPage = false;  ///< a save the page asked for (the tab is left), not the run's own
};
PageRun& currentRun();

/// Why the bytes of a settings file cannot be read as the program reads strav1.dat (too large,
/// ending early, a number out of range, a damaged item), or empty when they can.
std::string settingsFileProblem(std::string_view bytes);

/// `text` with its runs of spaces made one and its ends trimmed.
std::string collapsedSpaces(std::string_view text);

/// The inputs of `s` as `strav calc` options, one argument a line: each real written so that it
/// reads back to the same single.
std::string calcOptions(const StubState& s);

}  // namespace web
}  // namespace strav
