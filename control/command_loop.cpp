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

LoopEnd commandLoop(Console& console, StubState& s, RunServices& services,
                    CommandMemory& memory) {
  for (;;) {
    const OrEnd<Key> key = console.nextKey();
    if (key.ended()) {
      s.lastKey = Key();  // the empty poll before the wait that ended the run
      return {key.end()};
    }
    // A message stands until the next key, whatever that key does.
    if (memory.noticeWidth > 0) {
      clearCells(console, {screen_map::kPromptLine.row, screen_map::kPromptLine.column,
                           memory.noticeWidth});
      memory.noticeWidth = 0;
    }
    s.lastKey = key.value();
    const DispatchRow* row = matchingRow(s.lastKey);
    if (row == nullptr) continue;
    memory.beforeCommand = s;
    const OrEnd<Continuation> then = carryOut(*row, console, s, services);
    if (then.ended()) return {then.end(), true};
    if (then == Continuation::kExit) return {RunEnd::kExitCommand};
    continueWith(then.value(), console, s, services);
    // A frequency typed in resonance mode only starts the search, which puts the user's f back
    // when it ends: the field shows that f again, as it will be used and saved.
    if (row->command == Command::kEditF && s.mode == OperatingMode::kResonance) {
      printField(console, screen_map::kFField, s.f);
    }
  }
}

}  // namespace strav
