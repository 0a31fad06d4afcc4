#pragma once
// The command loop's handlers: one small function per command, each saying where the system goes
// on. The continuation itself (a pass, a redraw, the search) is run by the loop.

#include "calc/stub_state.h"
#include "console/run_end.h"
#include "control/dispatch_table.h"

namespace strav {

class Console;

/// Carries out the command of `row` and returns its continuation: the row's own, or the one the
/// mode toggle and the termination choice pick; or the end of the run that came while the command
/// read the keyboard.
OrEnd<Continuation> carryOut(const DispatchRow& row, Console& console, StubState& s);

/// The termination choice: "c,l, or x ?" and a wait for exactly "c", "l", "x" or a space; the
/// letter's value is read into its entered field, the space cancels.
OrEnd<Continuation> chooseTermination(Console& console, StubState& s);

}  // namespace strav
