#include "cli/frontend_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "frontends/module/module_file.h"

namespace strav {
namespace {

// A module is a few megabytes; a file far larger is no module of ours.
constexpr off_t kLargestModule = off_t{256} << 20;

/// The running program's file, symbolic links resolved; "" when unknown.
std::string programFile() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  return std::string(path, static_cast<std::size_t>(length));
}

/// "/a/b/c" -> "/a/b"; "/a" -> "/"; "" when there is no folder above.
std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || path.size() <= 1) return "";
  return path.substr(0, slash == 0 ? 1 : slash);
}

/// Why `status` (of `path`) may not be trusted with the program's own rights, or "": it must
/// belong to root or to the user running the program, and no one else may write to it.
std::string untrusted(const std::string& path, const struct stat& status) {
  if (status.st_uid != 0 && status.st_uid != ::geteuid())
    return path + " belongs to another user";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return path + " can be written by others";
  return "";
}

/// The whole file behind `fd`, which must be a regular file of a sensible size; false with the
/// reason in `problem`.
bool readModule(int fd, const std::string& path, std::string& bytes, std::string& problem) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = path + " is not a file";
    return false;
  }
  if (problem = untrusted(path, status); !problem.empty()) return false;
  if (status.st_size > kLargestModule) {
    problem = path + " is not a front-end module (too large)";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      problem = path + ": " + (got < 0 ? std::strerror(errno) : "cut short while read");
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

/// The ELF machine of the program itself, which its modules must share (0 when unknown).
std::uint16_t programMachine(const std::string& program) {
  const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char header[64] = {};
  const ssize_t got = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  return got == static_cast<ssize_t>(sizeof header) ? elfMachine({header, sizeof header}) : 0;
}

struct Verdict {
  bool refused = false;  ///< the file stands but may not or cannot be used
  std::string problem;
};

/// Checks the module at `path` (the folder it lies in, that folder's parent, the file itself,
/// then what the file says of itself) before any of its code is mapped.
Verdict checkModule(const std::string& path, const char* what) {
  const std::string prefix = std::string("the ") + what + " front-end is not loaded: ";
  const std::string folder = parentFolder(path);
  for (const std::string& above : {parentFolder(folder), folder}) {
    if (above.empty()) continue;
    struct stat status {};
    if (::stat(above.c_str(), &status) != 0)
      return {true, prefix + above + ": " + std::strerror(errno)};
    if (const std::string why = untrusted(above, status); !why.empty())
      return {true, prefix + why};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    return {true, prefix + path + (errno == ELOOP ? " is a symbolic link"
                                                  : std::string(": ") + std::strerror(errno))};
  }
  std::string bytes, problem;
  const bool read = readModule(fd, path, bytes, problem);
  ::close(fd);
  if (!read) return {true, prefix + problem};
  const ModuleFileCheck check = checkModuleFile(bytes, programMachine(programFile()),
                                                STRAV_FRONTEND_ABI);
  switch (check.verdict) {
    case ModuleFileVerdict::kUsable:
      return {};
    case ModuleFileVerdict::kOtherBuild:
      return {true, path + " belongs to another build of strav: install the " + what +
                        " front-end that came with this program"};
    case ModuleFileVerdict::kCutShort:
    case ModuleFileVerdict::kNotAModule:
      break;
  }
  return {true, std::string("the ") + what + " front-end cannot be loaded: " + path + " is " +
                    (check.verdict == ModuleFileVerdict::kCutShort ? "damaged, " : "") +
                    check.detail};
}

}  // namespace

const char* frontendModuleName(FrontendKind kind) {
  return kind == FrontendKind::kWindow ? "strav-window.so" : "strav-terminal.so";
}

std::vector<std::string> frontendModulePaths(FrontendKind kind) {
  const std::string folder = parentFolder(programFile());
  if (folder.empty()) return {};
  const std::string name = frontendModuleName(kind);
  return {folder + "/" + name, parentFolder(folder) + "/lib/strav/" + name};
}

const FrontendModule* loadFrontendModule(FrontendKind kind, std::string& problem, bool* refused) {
  struct Loaded {
    bool tried = false;
    const FrontendModule* module = nullptr;
    bool refused = false;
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
      struct stat status {};
      if (::lstat(candidate.c_str(), &status) == 0) {
        path = candidate;
        break;
      }
    }
    Verdict verdict;
    if (path.empty()) {
      slot.problem = std::string("the ") + what +
                     " front-end is not installed: " + frontendModuleName(kind) +
                     " was looked for in";
      for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::size_t slash = paths[i].rfind('/');
        slot.problem += (i == 0 ? " " : " and ") + paths[i].substr(0, slash + 1);
      }
      if (paths.empty()) slot.problem += " no folder (the program's own path is unknown)";
    } else if (verdict = checkModule(path, what); verdict.refused) {
      slot.refused = true;
      slot.problem = verdict.problem;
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
  if (refused != nullptr) *refused = slot.refused;
  return slot.module;
}

}  // namespace strav
