#include "cli/frontend_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace strav {
namespace {

/// The folder of the running program's file, symbolic links resolved; "" when unknown.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string file(path, static_cast<std::size_t>(length));
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash == 0 ? 1 : slash);
}

/// ".../bin" -> "...": the prefix of an installed program, or "" when the folder has no parent.
std::string parentFolder(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos || folder.size() <= 1) return "";
  return folder.substr(0, slash);
}

}  // namespace

const char* frontendModuleName(FrontendKind kind) {
  return kind == FrontendKind::kWindow ? "strav-window.so" : "strav-terminal.so";
}

std::vector<std::string> frontendModulePaths(FrontendKind kind) {
  const std::string folder = programFolder();
  if (folder.empty()) return {};
  const std::string name = frontendModuleName(kind);
  return {folder + "/" + name, parentFolder(folder) + "/lib/strav/" + name};
}

const FrontendModule* loadFrontendModule(FrontendKind kind, std::string& problem) {
  struct Loaded {
    bool tried = false;
    const FrontendModule* module = nullptr;
    std::string problem;
  };
  static Loaded loaded[2];
  Loaded& slot = loaded[kind == FrontendKind::kWindow ? 0 : 1];
  const char* what = kind == FrontendKind::kWindow ? "window" : "terminal";
  if (!slot.tried) {
    slot.tried = true;
    const std::vector<std::string> paths = frontendModulePaths(kind);
    std::string path;
    for (const std::string& candidate : paths) {
      if (access(candidate.c_str(), F_OK) == 0) {
        path = candidate;
        break;
      }
    }
    if (path.empty()) {
      slot.problem = std::string("the ") + what +
                     " front-end is not installed: " + frontendModuleName(kind) +
                     " was looked for in";
      for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::size_t slash = paths[i].rfind('/');
        slot.problem += (i == 0 ? " " : " and ") + paths[i].substr(0, slash + 1);
      }
      if (paths.empty()) slot.problem += " no folder (the program's own path is unknown)";
    } else if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); handle == nullptr) {
      // Most often a library the module needs (SDL2, ncursesw) is missing; dlerror names it.
      const char* reason = dlerror();
      slot.problem = std::string("the ") + what +
                     " front-end cannot be loaded: " + (reason != nullptr ? reason : path);
    } else {
      const char* symbol =
          kind == FrontendKind::kWindow ? STRAV_WINDOW_MODULE_ENTRY : STRAV_TERMINAL_MODULE_ENTRY;
      const auto entry = reinterpret_cast<StravFrontendModuleEntry>(dlsym(handle, symbol));
      slot.module = entry != nullptr ? entry(STRAV_FRONTEND_ABI) : nullptr;
      if (slot.module == nullptr)
        slot.problem = path + " belongs to another build of strav: install the " + what +
                       " front-end that came with this program";
      // The module stays loaded: its front-end lives until the end of the run.
    }
  }
  problem = slot.problem;
  return slot.module;
}

}  // namespace strav
