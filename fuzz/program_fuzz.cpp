// The whole program fed arbitrary keys, in a folder of its own. Input: a first byte whose bit 0
// says that a settings file comes next (its bytes up to the first byte 0x1E, which is not part of
// it); the rest are keys (fuzz_keys.h). Every run must end, by the keys running out, F7 or
// Ctrl+C, with status 0 (or 1 with the refusal of values that would fault at the next start);
// every fault of the settings file carries one of the system's own texts, and so does every
// message the run shows on the prompt line; a settings file the program writes holds exactly the
// line of its state and reads back to the same values; a backup, if one is made, holds the
// bytes of the file it replaced; and a run that saved is followed by a start over its file (saved
// again by F7 at once), which gives back the inputs saved or, when it cannot use them, keeps that
// file as the backup.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "calc/resonance.h"
#include "calc/stub_state.h"
#include "control/app.h"
#include "control/settings_store.h"
#include "screen/screen_map.h"
#include "control/settings_file.h"
#include "frontends/headless/headless_frontend.h"
#include "fuzz_keys.h"
#include "console/console.h"

namespace strav {
namespace {

constexpr std::uint8_t kSettingsEnd = 0x1E;
/// Sections walked, summed over the run, after which the run is ended as if the keys were used up.
/// A search walks the line up to kSearchWalkBound times; the budget keeps inputs that ask for
/// searches over thousands of sections again and again from running for minutes. Counted before
/// every key delivered, as if each started a pass.
constexpr double kSectionBudget = 2.0e6;


std::string fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Equal to within the rounding of the file's 7 significant digits.
bool sameToSevenDigits(float written, float read) {
  const double a = written, b = read;
  return std::fabs(a - b) <= std::fabs(a) * 6e-7 + 1e-44;
}

void requireReadsBack(const StubState& s) {
  const std::string bytes = fileBytes(kSettingsFileName);
  if (bytes != settingsLine(s)) __builtin_trap();
  StubState read;
  readSettingsText(bytes, read);  // a fault here escapes and is reported as a crash
  const float written[] = {s.Er, s.h, s.t, s.w1, s.w2, s.l, s.f, s.C2, s.X2, s.L2};
  const float back[] = {read.Er, read.h, read.t,  read.w1, read.w2,
                        read.l,  read.f, read.C2, read.X2, read.L2};
  for (std::size_t i = 0; i < std::size(written); ++i) {
    if (!sameToSevenDigits(written[i], back[i])) __builtin_trap();
  }
  // A quote inside the kind is written as an apostrophe, the one change the file makes to it.
  std::string kind = terminationKindText(s);
  std::replace(kind.begin(), kind.end(), '"', '\'');
  if (read.n != s.n || terminationKindText(read) != kind) __builtin_trap();
}

/// The settings file, watched: its fault texts checked, the file read back after each save.
class WatchedSettings final : public SettingsStore {
 public:
  void load(StubState& s) override {
    watch([&] { file_.load(s); });
  }
  void save(const StubState& s) override {
    watch([&] { file_.save(s); });
    saved_ = true;
    lastSaved_ = s;
    requireReadsBack(s);
  }
  bool saved() const { return saved_; }
  const StubState& lastSaved() const { return lastSaved_; }

 private:
  template <typename Call>
  static void watch(Call call) {
    try {
      call();
    } catch (const Fault& fault) {
      if (!fault_text::isFaultText(fault.what())) __builtin_trap();
      throw;
    }
  }

  SettingsFile file_;
  bool saved_ = false;
  StubState lastSaved_;
};

/// Whether a start gave back the inputs the file keeps: the eight inputs, the kind, and the
/// value of the kind (the start converts the other two from it).
bool sameInputs(const StubState& saved, const StubState& started) {
  const float a[] = {saved.Er, saved.h, saved.t, saved.w1, saved.w2, saved.l, saved.f};
  const float b[] = {started.Er, started.h, started.t, started.w1,
                     started.w2, started.l, started.f};
  for (std::size_t i = 0; i < std::size(a); ++i)
    if (!sameToSevenDigits(a[i], b[i])) return false;
  // The file writes a quote inside the kind as an apostrophe.
  std::string kind = terminationKindText(saved);
  std::replace(kind.begin(), kind.end(), '"', '\'');
  if (saved.n != started.n || kind != terminationKindText(started)) return false;
  if (kind == "c") return sameToSevenDigits(saved.C2, started.C2);
  if (kind == "l") return sameToSevenDigits(saved.L2, started.L2);
  if (kind == "x") return sameToSevenDigits(saved.X2, started.X2);
  return true;
}

/// The start after a run that saved `saved`, F7 at once: it gives back the inputs saved, or
/// keeps the file it could not use as the backup.
void requireNextStartGivesBack(const StubState& saved) {
  const std::string savedBytes = fileBytes(kSettingsFileName);
  StubState state;
  HeadlessFrontend frontend({Key::extended(65)});  // F7
  Console console(frontend);
  WatchedSettings store;
  if (runStrav(console, store, state).status != 0 || !store.saved()) __builtin_trap();
  if (sameInputs(saved, store.lastSaved())) return;
  if (fileBytes(kSettingsBackupName) != savedBytes) __builtin_trap();
}

/// Whether the prompt line shows only what the run may put there: a prompt with what is typed
/// after it, one of the system's own messages, or what an earlier one left after a blank.
bool promptLineIsOurs(const Console& console) {
  auto cells = [&](int row, int column, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
      text += static_cast<char>(console.page().cell(row, column + static_cast<int>(i)).character);
    return text;
  };
  // Only the main screen has a prompt line (the help pages cover it).
  if (cells(screen_map::kTitle.row, screen_map::kTitle.column, screen_map::kTitle.text.size()) !=
          screen_map::kTitle.text ||
      cells(screen_map::kInputHeading.row, screen_map::kInputHeading.column,
            screen_map::kInputHeading.text.size()) != screen_map::kInputHeading.text)
    return true;
  const std::string text = cells(screen_map::kPromptLine.row, screen_map::kPromptLine.column, 22);
  if (text[0] == ' ') return true;
  for (const std::string_view prompt :
       {screen_map::kPromptEr, screen_map::kPromptH, screen_map::kPromptT, screen_map::kPromptW1,
        screen_map::kPromptW2, screen_map::kPromptL, screen_map::kPromptN, screen_map::kPromptF,
        screen_map::kPromptTerminationKind, screen_map::kPromptC2, screen_map::kPromptL2,
        screen_map::kPromptX2}) {
    if (text.rfind(prompt, 0) == 0) return true;
  }
  for (const char* message :
       {fault_text::kDivisionByZero, fault_text::kOverflow, fault_text::kIllegalFunctionCall,
        fault_text::kFileNotFound, fault_text::kInputPastEnd, fault_text::kPermissionDenied,
        fault_text::kDiskFull, fault_text::kPathFileAccess, fault_text::kValuesFaultAtStart,
        fault_text::kSettingsFileIsLink}) {
    if (text.rfind(message, 0) == 0) return true;
  }
  return false;
}

/// The fuzz keys, with the work of the run bounded: before each key it adds the sections the
/// record's next pass may walk (a whole search in resonance mode), and once the budget is spent
/// the run ends as if the keys were used up. It checks the prompt line at every key.
class BudgetedKeys final : public HeadlessFrontend {
 public:
  BudgetedKeys(std::vector<Key> keys, const StubState& s)
      : HeadlessFrontend(std::move(keys)), s_(s) {}
  void watch(const Console& console) { console_ = &console; }

  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override {
    if (console_ != nullptr && !promptLineIsOurs(*console_)) __builtin_trap();
    const std::uint64_t before = queue.pressCount();
    const std::optional<RunEnd> end = HeadlessFrontend::deliverKeys(queue, wait);
    if (queue.pressCount() != before) {
      const double walks = s_.mode == OperatingMode::kResonance ? kSearchWalkBound : 1;
      spent_ += walks * std::max<double>(s_.n, 1);
      if (spent_ > kSectionBudget) return RunEnd::kInputEnded;
    }
    return end;
  }

 private:
  const StubState& s_;
  const Console* console_ = nullptr;
  double spent_ = 0;
};

std::filesystem::path runFolder;

void removeRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(runFolder, ignored);
}

/// The fuzzer's arguments with the corpus folders, files and artifact prefix made absolute, so
/// that they still name the same places once the run folder is the current one.
void makePathsAbsolute(int* argc, char*** argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  bool artifactPrefixGiven = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    const std::string prefixFlag = "-artifact_prefix=";
    if (i > 0 && !arg.empty() && arg[0] != '-') {
      arg = std::filesystem::absolute(arg).string();
    } else if (arg.rfind(prefixFlag, 0) == 0) {
      artifactPrefixGiven = true;
      arg = prefixFlag + std::filesystem::absolute(arg.substr(prefixFlag.size())).string();
    }
    args.push_back(arg);
  }
  if (!artifactPrefixGiven)
    args.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
}

}  // namespace
}  // namespace strav

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  strav::makePathsAbsolute(argc, argv);
  // The program reads and writes strav1.dat in the current folder: give it one of its own.
  std::string folder = (std::filesystem::temp_directory_path() / "strav-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  strav::runFolder = folder;
  std::filesystem::current_path(strav::runFolder);
  std::atexit(strav::removeRunFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::filesystem::remove(strav::kSettingsFileName);
  std::filesystem::remove(strav::kSettingsBackupName);
  const std::uint8_t* keys = data + 1;
  const std::uint8_t* end = data + size;
  std::string settings;
  const bool settingsGiven = (data[0] & 1) != 0;
  if (settingsGiven) {
    const std::uint8_t* settingsEnd = std::find(keys, end, strav::kSettingsEnd);
    settings.assign(keys, settingsEnd);
    std::ofstream(strav::kSettingsFileName, std::ios::binary) << settings;
    keys = settingsEnd == end ? end : settingsEnd + 1;
  }
  strav::StubState state;
  strav::BudgetedKeys frontend(strav::fuzz::keysFromBytes(keys, end - keys), state);
  strav::Console console(frontend);
  frontend.watch(console);
  strav::WatchedSettings store;
  // Every end of the run is status 0 here: the folder can always be written. Only a save of
  // values that would fault at the next start is refused, and the run then says so.
  const strav::RunOutcome outcome = strav::runStrav(console, store, state);
  const bool refused = outcome.unsavedReason == std::string(strav::kSettingsFileName) +
                                                    " was not saved: " +
                                                    strav::fault_text::kValuesFaultAtStart;
  if (outcome.status != 0 && !(outcome.status == 1 && refused)) __builtin_trap();
  if (outcome.saved != store.saved()) __builtin_trap();
  // A run that did not save leaves the folder as it found it.
  if (!store.saved()) {
    if (std::filesystem::exists(strav::kSettingsFileName) != settingsGiven) __builtin_trap();
    if (settingsGiven && strav::fileBytes(strav::kSettingsFileName) != settings) __builtin_trap();
  }
  // A backup is made only by a save over the file given, and holds that file's bytes.
  const bool backup = std::filesystem::exists(strav::kSettingsBackupName);
  if (backup && (!store.saved() || !settingsGiven ||
                 strav::fileBytes(strav::kSettingsBackupName) != settings))
    __builtin_trap();
  if (std::distance(std::filesystem::directory_iterator("."),
                    std::filesystem::directory_iterator()) > (backup ? 2 : 1))
    __builtin_trap();  // a temporary file left behind
  if (store.saved()) strav::requireNextStartGivesBack(store.lastSaved());
  return 0;
}
