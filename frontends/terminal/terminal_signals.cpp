#include "frontends/terminal/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "console/stop_signals.h"

namespace strav::terminal {

namespace {

volatile std::sig_atomic_t terminalHeld = 0;
int heldFd = -1;
termios savedModes{};
char resetBytes[256];
std::size_t resetLength = 0;

extern "C" void onCrash(int signal) {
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

  struct sigaction crashAction {};
  crashAction.sa_handler = onCrash;
  sigemptyset(&crashAction.sa_mask);
  crashAction.sa_flags = SA_RESETHAND;
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    sigaction(signal, &crashAction, nullptr);
}

void forgetTerminal() {
  terminalHeld = 0;
}

}  // namespace strav::terminal
