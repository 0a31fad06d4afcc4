#pragma once
// The command loop: polls the keyboard, dispatches each key through the dispatch table, and runs
// the command with its continuation to the end before the next poll.

#include "calc/stub_state.h"
#include "control/dispatch_table.h"

namespace strav {

class Console;
class RunServices;

/// Runs commands until the exit command is given, then returns (the caller saves and ends).
/// Faults and the front-end's ends of the run pass through to the caller.
void commandLoop(Console& console, StubState& s, RunServices& services);

/// Runs one continuation other than the exit.
void continueWith(Continuation then, Console& console, StubState& s, RunServices& services);

}  // namespace strav
