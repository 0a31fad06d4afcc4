#include "frontends/terminal/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

#include "console/stop_signals.h"

namespace strav::terminal {

namespace {

volatile std::sig_atomic_t terminalHeld = 0;
int heldFd = -1;
termios savedModes{};
char resetBytes[256];
std::size_t resetLength = 0;

/// The signals whose default action ends the process, other than the stop signals: a crash of
/// the program's own, or a signal from outside that it does not handle.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGQUIT, SIGTRAP,
                              SIGSYS,  SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ,
                              SIGPROF, SIGVTALRM, SIGIO, SIGPWR, SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

extern "C" void onEndingSignal(int signal) {
  // Only async-signal-safe calls here.
  if (terminalHeld) {
    tcsetattr(heldFd, TCSAFLUSH, &savedModes);
    const ssize_t written = write(heldFd, resetBytes, resetLength);
    (void)written;  // nothing more can be done about a failed write here
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void setCrashResetText(const std::string& resetText) {
  resetLength = 0;  // never half a text, should a crash come in between
  std::memcpy(resetBytes, resetText.data(), std::min(resetText.size(), sizeof resetBytes));
  resetLength = std::min(resetText.size(), sizeof resetBytes);
}

void catchSignals(int terminalFd) {
  heldFd = terminalFd;
  if (tcgetattr(terminalFd, &savedModes) == 0) terminalHeld = 1;

  catchStopSignals();

  struct sigaction ending {};
  ending.sa_handler = onEndingSignal;
  sigfillset(&ending.sa_mask);  // one restore at a time
  ending.sa_flags = SA_RESETHAND;
  for (int signal : endingSignals()) {
    // A signal ignored by whoever started the program stays ignored.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &ending, nullptr);
  }
}

void forgetTerminal() {
  terminalHeld = 0;
}

}  // namespace strav::terminal
