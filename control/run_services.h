#pragma once
// What the run asks of the rest of the system: the settings file, the main screen with its
// evaluation passes, and the help pages. The command loop and the run frame reach them only
// through this table, so their decisions can be exercised with a recording stand-in.

#include <optional>

#include "console/run_end.h"

namespace strav {

class Console;
struct StubState;

class RunServices {
 public:
  virtual ~RunServices() = default;

  // --- The settings file (faults: the file's read or write failure)
  virtual void loadSettings(StubState& s) = 0;
  virtual void saveSettings(const StubState& s) = 0;

  // --- The main screen and its evaluation passes
  /// The whole screen drawn afresh, then a pass from the termination conversion on.
  virtual void redrawMainScreen(Console& console, StubState& s) = 0;
  /// A pass from the strip picture on (in resonance mode it goes on into the search).
  virtual void recompute(Console& console, StubState& s) = 0;
  /// A pass from the termination conversion on.
  virtual void convert(Console& console, StubState& s) = 0;
  /// Resonance mode entered: f saved and the search run.
  virtual void startSearch(Console& console, StubState& s) = 0;

  // --- Full-screen pages (those that read keys return an end of the run that came instead)
  [[nodiscard]] virtual std::optional<RunEnd> showHelpPages(Console& console) = 0;
  virtual void showKeyLegend(Console& console) = 0;
  [[nodiscard]] virtual std::optional<RunEnd> blankScreen(Console& console) = 0;
};

/// The system's own services: strav1.dat in the current folder, the real screen and passes.
RunServices& systemServices();

}  // namespace strav
