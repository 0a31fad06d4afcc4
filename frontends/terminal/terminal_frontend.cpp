#include "frontends/terminal/terminal_frontend.h"

#include <unistd.h>

#include "frontends/terminal/curses_terminal.h"

namespace strav {

bool terminalAvailable() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

std::unique_ptr<Frontend> makeTerminalFrontend() {
  return std::make_unique<terminal::CursesTerminal>();
}

}  // namespace strav
