// The program on a web page: strav1.dat lives in a folder kept in the browser's storage
// (IndexedDB), the console is drawn into the page's canvas. A run that ends (F7, Ctrl+C at a
// prompt) leaves its last page standing; the page offers to start again.

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "calc/stub_state.h"
#include "console/console.h"
#include "control/app.h"
#include "control/settings_file.h"
#include "frontends/web/web_frontend.h"

namespace strav {
namespace {

constexpr const char* kStorageFolder = "/strav";

// clang-format off
// Mounts the storage folder and fills it from IndexedDB.
EM_ASYNC_JS(void, openStorage, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  await new Promise(resolve => FS.syncfs(true, error => {
    if (error) console.warn('STRAV: the saved settings could not be read:', error);
    resolve();
  }));
});

// Writes the storage folder back to IndexedDB.
EM_ASYNC_JS(void, keepStorage, (), {
  await Module.stravPage.keepStorage();
});

// Tells the page how the run ended (1: the inputs were saved) and waits for a new start.
EM_ASYNC_JS(void, waitForStart, (int saved), {
  await Module.stravPage.ended(saved);
});
// clang-format on

}  // namespace
}  // namespace strav

int main() {
  using namespace strav;
  // Emscripten starts with the umask 0777, which would make the saved settings file unreadable
  // (mode 0) to the next start: the usual mask of a user's files.
  ::umask(022);
  openStorage(kStorageFolder);
  if (::chdir(kStorageFolder) != 0) std::perror("strav: the storage folder");
  for (;;) {
    web::restartAsked() = false;
    web::pendingKeys().clear();
    web::WebFrontend frontend;
    Console console(frontend);
    SettingsFile settings;
    StubState state;
    RunOutcome outcome;
    try {
      outcome = runStrav(console, settings, state);
      if (!outcome.unsavedReason.empty())
        std::fprintf(stderr, "strav: %s\n", outcome.unsavedReason.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strav: %s\n", e.what());
    }
    if (web::restartAsked()) continue;
    if (outcome.saved) keepStorage();
    waitForStart(outcome.saved ? 1 : 0);
  }
}
