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
/// program's own file (/proc/self/exe), never from a search path; the first that stands is the
/// one used.
std::vector<std::string> frontendModulePaths(FrontendKind kind);

/// The module's table, loaded on the first call and kept for the life of the process; null when
/// it cannot be had, with a message for the user in `problem`.
///
/// No code of the module runs unless its folder, that folder's parent and the file itself belong
/// to root or to the user running the program and no one else may write to them, and the file
/// is a whole shared object for this machine stamped by this build (module_file.h). Such a
/// module that stands but is not loaded sets `refused`, as opposed to one that is missing or
/// that the system's loader cannot load (a library it needs is missing).
const FrontendModule* loadFrontendModule(FrontendKind kind, std::string& problem,
                                         bool* refused = nullptr);

}  // namespace strav
