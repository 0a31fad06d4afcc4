#include "control/command_loop.h"

#include "control/commands.h"
#include "control/run_services.h"
#include "screen/console.h"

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
  }
}

}  // namespace strav
