#pragma once
// The window and terminal front-ends are shared modules that the program loads only when one of
// them is chosen, so that the batch command and the headless program never load SDL, X11 or
// curses. Each module exports one C function that hands out this table.
//
// The program and the module exchange C++ objects (a Frontend and what it touches), so both must
// be built from the same console headers by the same compiler: STRAV_FRONTEND_ABI, a digest of
// those headers and the compiler made at configure time, is compared before the table is used.

#include <string>

#include "console/frontend.h"

namespace strav {

struct FrontendModule {
  /// True when the front-end can be shown here (a display, a terminal).
  bool (*reachable)();
  /// A new front-end taking over the display (the caller owns it; the module stays loaded for
  /// the life of the process), or null with the reason in `error`.
  Frontend* (*create)(std::string& error);
};

}  // namespace strav

/// The symbols a module exports: its table when `programAbi` equals the module's own
/// STRAV_FRONTEND_ABI, else null.
#define STRAV_WINDOW_MODULE_ENTRY "stravWindowFrontendModule"
#define STRAV_TERMINAL_MODULE_ENTRY "stravTerminalFrontendModule"
using StravFrontendModuleEntry = const strav::FrontendModule* (*)(const char* programAbi);
