#pragma once
// Signals while the terminal is taken over. SIGTERM, SIGHUP and SIGINT (which only comes from
// outside: in raw mode Ctrl+C is a key) ask the run to end (console/stop_signals.h). Every other
// signal that ends the process (a crash: SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL; or one from
// outside: SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the real-time signals and the rest) first gives the
// terminal back its modes and its normal screen, then ends the process as it would have.

#include <string>

namespace strav::terminal {

/// Installs the handlers; the terminal's modes at the time of the call are the ones such a
/// signal restores. Call it before curses starts, so curses leaves these signals to us.
void catchSignals(int terminalFd);

/// What such a signal writes to the terminal: the codes that leave the full-screen mode, show the
/// cursor and reset the colours.
void setCrashResetText(const std::string& resetText);

/// Stops restoring on a signal (the terminal has been given back in the ordinary way).
void forgetTerminal();

}  // namespace strav::terminal
