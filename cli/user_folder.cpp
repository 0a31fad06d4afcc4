#include "cli/user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace strav {
namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  throw std::runtime_error("no home folder: HOME is not set and the user has none");
}

[[noreturn]] void folderFault(const std::string& path, int error) {
  throw std::runtime_error("cannot use the folder " + path + ": " + std::strerror(error));
}

}  // namespace

std::string userFolderPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string base =
      data != nullptr && data[0] == '/' ? std::string(data) : homeFolder() + "/.local/share";
  return base + "/strav";
}

void enterFolder(const std::string& path) {
  // Each missing level in turn, from the top: mkdir -p.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      folderFault(level, errno);
    if (slash == std::string::npos) break;
  }
  if (::chdir(path.c_str()) != 0) folderFault(path, errno);
}

}  // namespace strav
