#include "control/command_loop.h"

#include "console/console.h"
#include "control/commands.h"
#include "control/evaluation.h"
#include "screen/cell_prints.h"

namespace strav {

void continueWith(Continuation then, Console& console, StubState& s) {
  switch (then) {
    case Continuation::kWait:
    case Continuation::kExit:
      return;
    case Continuation::kRecompute:
      evaluateStub(console, s, EvaluationStart::atPicture);
      return;
    case Continuation::kConvert:
      evaluateStub(console, s, EvaluationStart::atTermination);
      return;
    case Continuation::kRedraw:
      redrawMainScreen(console, s);
      return;
    case Continuation::kSearchStart:
      enterResonance(console, s);
      return;
  }
}

OrEnd<Continuation> nextCommand(Console& console, StubState& s, CommandMemory& memory) {
  memory.commandUnderWay = false;
  for (;;) {
    const OrEnd<Key> key = console.nextKey();
    if (key.ended()) {
      s.lastKey = Key();  // the empty poll before the wait that ended the run
      return key.end();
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
    memory.commandUnderWay = true;
    const OrEnd<Continuation> then = carryOut(*row, console, s);
    memory.commandUnderWay = then.ended();
    return then;
  }
}

LoopEnd commandLoop(Console& console, StubState& s, CommandMemory& memory) {
  for (;;) {
    const OrEnd<Continuation> then = nextCommand(console, s, memory);
    if (then.ended()) return {then.end(), memory.commandUnderWay};
    if (then == Continuation::kExit) return {RunEnd::kExitCommand};
    continueWith(then.value(), console, s);
    // A frequency typed in resonance mode only starts the search, which puts the user's f back
    // when it ends: the field shows that f again, as it will be used and saved.
    if (s.lastKey == Key::character('f') && s.mode == OperatingMode::kResonance) {
      printField(console, screen_map::kFField, s.f);
    }
  }
}

}  // namespace strav
