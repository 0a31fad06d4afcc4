#pragma once
// The run: start-up, the command loop, the exit, and the recovery path a fault unwinds to.

#include <string>

namespace strav {

class Console;
class SettingsStore;
struct StubState;

/// How a run ended.
struct RunOutcome {
  int status = 0;
  /// The settings were stored (a run stores them at most once: the save ends it).
  bool saved = false;
  /// Set when the run ended without the user's settings although they were to be kept (a save
  /// that failed): the reason, for standard error once the display is given back.
  std::string unsavedReason;
};

/// Runs the program on `console` with the settings kept in `settings`, on the caller's record
/// `s` (fresh, as a StubState is made), which holds the run's last values when it returns.
///
/// The status is 0 after the exit command (the settings saved), when the key source is used up
/// (not saved) and after a break typed at a prompt (not saved). The window's close and a stop
/// signal save as the exit command does. A save that fails keeps the run going with its reason on
/// the prompt line, except that a stop signal, a second close while that reason stands, and keys
/// used up after it end the run with status 1. The display is the caller's to give back.
[[nodiscard]] RunOutcome runStrav(Console& console, SettingsStore& settings, StubState& s);

/// The program on `console` with strav1.dat in the current folder; its exit status.
[[nodiscard]] int runStrav(Console& console);

}  // namespace strav
