#pragma once
// Finds and loads the window and terminal front-end modules (strav-window.so, strav-terminal.so).

#include <string>
#include <vector>

#include "frontends/module/frontend_module.h"

namespace strav {

enum class FrontendKind { kWindow, kTerminal };

/// The module's file name, e.g. "strav-window.so".
const char* frontendModuleName(FrontendKind kind);

/// Where the module is looked for, in order: beside the program (the build tree), then in
/// lib/strav/ beside the program's bin/ (an installed program). Paths are taken from the
/// program's own file (/proc/self/exe), never from a search path.
std::vector<std::string> frontendModulePaths(FrontendKind kind);

/// The module's table, loaded on the first call and kept for the life of the process; null when
/// it cannot be had, with a message for the user in `problem`.
const FrontendModule* loadFrontendModule(FrontendKind kind, std::string& problem);

}  // namespace strav
