#pragma once
// The run: start-up, the command loop, the exit, and the recovery path a fault unwinds to.

namespace strav {

class Console;
class RunServices;
struct StubState;

/// Runs the program on `console` and returns its exit status: 0 after the exit command (the
/// settings saved), 0 when the key source is used up (not saved), the status of a break typed at
/// a prompt (not saved). A window closed or a stop asked from outside saves as the exit command.
/// The display is the caller's to give back.
int runStrav(Console& console);

/// The same with the services given (the tests' stand-ins).
int runStrav(Console& console, RunServices& services);

/// The same on the caller's record `s` (fresh, as a StubState is made), which holds the run's last
/// values when it returns: the headless run writes them out.
int runStrav(Console& console, RunServices& services, StubState& s);

}  // namespace strav
