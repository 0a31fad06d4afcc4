// A front-end module of another build: both entries refuse every program's stamp, and its file
// carries no stamp. Its code leaves a trace when it runs at all: loading it runs its
// constructor, which makes the file named by STRAV_FOREIGN_MODULE_RAN.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace strav {
struct FrontendModule;
}

__attribute__((constructor)) static void leaveTrace() {
  if (const char* trace = std::getenv("STRAV_FOREIGN_MODULE_RAN")) {
    const int fd = ::open(trace, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

extern "C" __attribute__((visibility("default"))) const strav::FrontendModule*
stravWindowFrontendModule(const char*) {
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) const strav::FrontendModule*
stravTerminalFrontendModule(const char*) {
  return nullptr;
}
