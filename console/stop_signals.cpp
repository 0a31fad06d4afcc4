#include "console/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace strav {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void noteStopSignal(int) {
  stopRequested = 1;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

bool stopSignalled() {
  return stopRequested != 0;
}

}  // namespace strav
