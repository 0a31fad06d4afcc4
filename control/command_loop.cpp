#include "control/command_loop.h"

#include "screen/cell_prints.h"
#include "control/commands.h"
#include "control/run_services.h"
#include "console/console.h"

namespace strav {

void continueWith(Continuation then, Console& console, StubState& s, RunServices& services) {
  switch (then) {
    case Continuation::kWait:
    case Continuation::kExit:
      return;
    case Continuation::kRecompute:
      services.recompute(console, s);
      return;
    case Continuation::kConvert:
      services.convert(console, s);
      return;
    case Continuation::kRedraw:
      services.redrawMainScreen(console, s);
      return;
    case Continuation::kSearchStart:
      services.startSearch(console, s);
      return;
  }
}

void commandLoop(Console& console, StubState& s, RunServices& services) {
  for (;;) {
    s.lastKey = console.pollKey();
    const DispatchRow* row = matchingRow(s.lastKey);
    if (row == nullptr) {
      // Nothing typed: let the front-end wait briefly for a key rather than spin.
      if (s.lastKey.empty()) console.idle();
      continue;
    }
    const Continuation then = carryOut(*row, console, s, services);
    if (then == Continuation::kExit) return;
    continueWith(then, console, s, services);
    // A frequency typed in resonance mode only starts the search, which puts the user's f back
    // when it ends: the field shows that f again, as it will be used and saved.
    if (row->command == Command::kEditF && s.mode == OperatingMode::kResonance) {
      printField(console, screen_map::kFField, s.f);
    }
  }
}

}  // namespace strav
