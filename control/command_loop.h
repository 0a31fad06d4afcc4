#pragma once
// The command loop: polls the keyboard, dispatches each key through the dispatch table, and runs
// the command with its continuation to the end before the next poll.

#include "calc/stub_state.h"
#include "console/run_end.h"
#include "control/dispatch_table.h"

namespace strav {

class Console;

/// How the command loop ended.
struct LoopEnd {
  RunEnd end = RunEnd::kExitCommand;
  /// The end came while a command was under way (at a prompt, on the help pages, on the blanked
  /// screen), which is left as that command had it.
  bool midCommand = false;
};

/// What the loop keeps for the run frame from one command to the next.
struct CommandMemory {
  /// The record as it stood before the command under way (or the last one): what a fault in that
  /// command or its pass gives back.
  StubState beforeCommand;
  /// The width of a message the run frame shows on the prompt line; the next key clears it.
  int noticeWidth = 0;
  /// A command is under way: an end of the run that comes now comes at a prompt, on the help
  /// pages or on the blanked screen.
  bool commandUnderWay = false;
};

/// Runs commands until the run is to end and returns how: the exit command, or an end that came
/// from the front-end or a prompt. The caller decides what each end does; faults pass through,
/// with the record as it stood before the command in `memory`.
[[nodiscard]] LoopEnd commandLoop(Console& console, StubState& s, CommandMemory& memory);

/// Polls until a key asks for a command and carries it out: its continuation, not yet run (the
/// loop's next step, and what the tests of the commands look at), or the end of the run that
/// came first.
[[nodiscard]] OrEnd<Continuation> nextCommand(Console& console, StubState& s,
                                              CommandMemory& memory);

/// Runs one continuation other than the exit.
void continueWith(Continuation then, Console& console, StubState& s);

}  // namespace strav
