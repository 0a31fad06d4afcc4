// The program on a web page. strav1.dat and its backup live in the browser's local storage, which is
// written at once (a save as the tab is left is complete before the tab goes); before each start the
// page copies them into the program's folder, and each save copies the folder back. The console is
// drawn into the page's canvas. A run that ends (F7, Ctrl+C at a prompt) leaves its last page
// standing; the page offers to start again.

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "cli/web/page_exports.h"
#include "console/console.h"
#include "control/app.h"
#include "control/settings_file.h"
#include "control/settings_store.h"
#include "frontends/web/web_frontend.h"
#include "screen/screen_map.h"

namespace strav {
namespace {

constexpr const char* kStorageFolder = "/strav";

// clang-format off
// Waits until the page has read what an earlier version of it stored.
EM_ASYNC_JS(void, waitForStorage, (), {
  await Module.stravPage.storageRead;
});

// Copies strav1.dat and its backup from the browser's storage into the folder (what is not stored
// is removed from it).
EM_JS(void, fillFolderFromStorage, (), {
  Module.stravPage.fillFolder();
});

// Copies the folder's files into the browser's storage: 0 when they are kept, 1 when the storage
// is full, 2 when the browser refuses storage to this page.
EM_JS(int, keepFolderInStorage, (), {
  return Module.stravPage.keepFolder();
});

// What the start found in the stored strav1.dat: 0 none, 1 readable, 2 not readable (`why`).
EM_JS(void, tellStoredFile, (int verdict, const char* why), {
  Module.stravPage.storedFile(verdict, UTF8ToString(why));
});

// Tells the page how the run ended (1: the inputs were saved) and waits for a new start.
EM_ASYNC_JS(void, waitForStart, (int saved), {
  await Module.stravPage.ended(saved);
});
// clang-format on

/// strav1.dat in the program's folder, each save carried on into the browser's storage.
class PageSettings final : public SettingsStore {
 public:
  void load(StubState& s) override { file_.load(s); }
  void save(const StubState& s) override {
    file_.save(s);
    // A browser whose storage is full or refused fails the save as a full or read-only disk
    // does: the run goes on with the reason on the prompt line, and nothing claims it was kept.
    switch (keepFolderInStorage()) {
      case 0:
        break;
      case 1:
        raiseFault(fault_text::kDiskFull);
      default:
        raiseFault(fault_text::kPermissionDenied);
    }
  }

 private:
  SettingsFile file_;
};

/// Checks the stored strav1.dat as the start will read it, and tells the page.
void checkStoredFile() {
  std::FILE* file = std::fopen(kSettingsFileName, "rb");
  if (file == nullptr) {
    tellStoredFile(0, "");
    return;
  }
  std::string bytes;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
  std::fclose(file);
  const std::string why = web::settingsFileProblem(bytes);
  tellStoredFile(why.empty() ? 1 : 2, why.c_str());
}

/// What a screen reader is told after each pass: the results block of the main screen and the
/// prompt line's message, each as one line of words.
std::string spokenText(const Page& page) {
  auto rowText = [&page](int row, int firstColumn) {
    std::string text;
    for (int column = firstColumn; column <= kTextColumns; ++column) {
      const Cell& cell = page.cell(row, column);
      text += cell.graphics || cell.character < 32 || cell.character > 126
                  ? ' '
                  : static_cast<char>(cell.character);
    }
    return text;
  };
  const screen_map::TextPrint& heading = screen_map::kResultsHeading;
  if (rowText(heading.row, heading.column).rfind(heading.text, 0) != 0) return {};
  std::string spoken = web::collapsedSpaces(
      rowText(screen_map::kPromptLine.row, screen_map::kPromptLine.column));
  for (int row = heading.row; row <= screen_map::kTextWindowBottom; ++row) {
    const std::string words = web::collapsedSpaces(rowText(row, 1));
    if (words.empty()) continue;
    if (!spoken.empty()) spoken += '\n';
    spoken += words;
  }
  return spoken;
}

}  // namespace
}  // namespace strav

int main() {
  using namespace strav;
  // Emscripten starts with the umask 0777, which would make the saved settings file unreadable
  // (mode 0) to the next start: the usual mask of a user's files.
  ::umask(022);
  ::mkdir(kStorageFolder, 0755);
  if (::chdir(kStorageFolder) != 0) std::perror("strav: the storage folder");
  waitForStorage();
  for (;;) {
    web::restartAsked() = false;
    web::pendingKeys().clear();
    fillFolderFromStorage();
    checkStoredFile();
    web::WebFrontend frontend(spokenText);
    Console console(frontend);
    PageSettings settings;
    StubState state;
    RunOutcome outcome;
    web::PageRun run{&state, &settings};
    web::currentRun() = run;
    try {
      outcome = runStrav(console, settings, state);
      if (!outcome.unsavedReason.empty())
        std::fprintf(stderr, "strav: %s\n", outcome.unsavedReason.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strav: %s\n", e.what());
    }
    // The inputs stay readable (the download gives them) until the next start; no save from the
    // page reaches a run that has ended.
    web::currentRun().settings = nullptr;
    if (web::restartAsked()) continue;
    // Only the run's own save (F7) counts, not one the page asked for as the tab was left.
    waitForStart(outcome.saved ? 1 : 0);
  }
}
