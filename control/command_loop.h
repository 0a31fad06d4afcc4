#pragma once
// The command loop: polls the keyboard, dispatches each key through the dispatch table, and runs
// the command with its continuation to the end before the next poll.

#include "calc/stub_state.h"
#include "console/run_end.h"
#include "control/dispatch_table.h"

namespace strav {

class Console;
class RunServices;

/// How the command loop ended.
struct LoopEnd {
  RunEnd end = RunEnd::kExitCommand;
  /// The end came while a command was under way (at a prompt, on the help pages, on the blanked
  /// screen), which is left as that command had it.
  bool midCommand = false;
};

/// Runs commands until the run is to end and returns how: the exit command, or an end that came
/// from the front-end or a prompt. The caller decides what each end does; faults pass through.
[[nodiscard]] LoopEnd commandLoop(Console& console, StubState& s, RunServices& services);

/// Runs one continuation other than the exit.
void continueWith(Continuation then, Console& console, StubState& s, RunServices& services);

}  // namespace strav
