#pragma once
// The requests from outside to end the run: SIGTERM, SIGHUP and SIGINT (which only comes from
// outside while a terminal is in raw mode: there Ctrl+C is a key). The window and the terminal
// both install these handlers and report RunEnd::kStopSignalled from their key delivery.

namespace strav {

/// Installs the handlers (once is enough; again does no harm).
void catchStopSignals();

/// True once one of the signals has arrived.
[[nodiscard]] bool stopSignalled();

}  // namespace strav
