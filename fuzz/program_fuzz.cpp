// The whole program fed arbitrary keys, in a folder of its own. Input: a first byte whose bit 0
// says that a settings file comes next (its bytes up to the first byte 0x1E, which is not part of
// it); the rest are keys (fuzz_keys.h). Every run must end, by the keys running out, F7 or
// Ctrl+C, with status 0; every fault that reaches the run frame carries one of the system's own
// texts; a settings file the program writes holds exactly the line of its state and reads back
// to the same values; and a backup, if one is made, holds the bytes of the file it replaced.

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
#include <vector>

#include "base/fault.h"
#include "calc/resonance.h"
#include "calc/stub_state.h"
#include "control/app.h"
#include "control/run_services.h"
#include "control/settings_file.h"
#include "frontends/headless/headless_frontend.h"
#include "fuzz_keys.h"
#include "console/console.h"

namespace strav {
namespace {

constexpr std::uint8_t kSettingsEnd = 0x1E;
/// Sections walked, summed over the run, after which the run is ended as if the keys were used up.
/// A search walks the line up to kSearchWalkBound times; the budget keeps inputs that ask for
/// searches over thousands of sections again and again from running for minutes.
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

/// Thrown by the watched services to stop a run whose passes have walked enough sections.
struct BudgetSpent {};

/// The system's services, watched: fault texts checked, saved files read back, work bounded.
class WatchedServices final : public RunServices {
 public:
  void loadSettings(StubState& s) override {
    watch([&] { real_.loadSettings(s); });
  }
  void saveSettings(const StubState& s) override {
    watch([&] { real_.saveSettings(s); });
    saved_ = true;
    requireReadsBack(s);
  }
  bool saved() const { return saved_; }
  void redrawMainScreen(Console& c, StubState& s) override {
    spend(s);
    watch([&] { real_.redrawMainScreen(c, s); });
  }
  void recompute(Console& c, StubState& s) override {
    spend(s);
    watch([&] { real_.recompute(c, s); });
  }
  void convert(Console& c, StubState& s) override {
    spend(s);
    watch([&] { real_.convert(c, s); });
  }
  void startSearch(Console& c, StubState& s) override {
    spend(s, true);
    watch([&] { real_.startSearch(c, s); });
  }
  std::optional<RunEnd> showHelpPages(Console& c) override {
    std::optional<RunEnd> end;
    watch([&] { end = real_.showHelpPages(c); });
    return end;
  }
  void showKeyLegend(Console& c) override {
    watch([&] { real_.showKeyLegend(c); });
  }
  std::optional<RunEnd> blankScreen(Console& c) override {
    std::optional<RunEnd> end;
    watch([&] { end = real_.blankScreen(c); });
    return end;
  }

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

  /// Counts the sections a pass may walk; ends the run once the budget is spent.
  void spend(const StubState& s, bool search = false) {
    const double walks = search || s.mode == OperatingMode::kResonance ? kSearchWalkBound : 1;
    spent_ += walks * std::max<double>(s.n, 1);
    if (spent_ > kSectionBudget) throw BudgetSpent{};
  }

  RunServices& real_ = systemServices();
  double spent_ = 0;
  bool saved_ = false;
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
  strav::HeadlessFrontend frontend(strav::fuzz::keysFromBytes(keys, end - keys));
  strav::Console console(frontend);
  strav::WatchedServices services;
  try {
    // Every end of the run is status 0 here: the folder can always be written. Only a save of
    // values that would fault at the next start is refused, and the run then says so.
    strav::StubState state;
    const strav::RunOutcome outcome = strav::runStrav(console, services, state);
    const bool refused = outcome.unsavedReason == std::string(strav::kSettingsFileName) +
                                                      " was not saved: " +
                                                      strav::fault_text::kValuesFaultAtStart;
    if (outcome.status != 0 && !(outcome.status == 1 && refused)) __builtin_trap();
  } catch (const strav::BudgetSpent&) {
    // Stopped as if the keys were used up.
  }
  // A run that did not save leaves the folder as it found it.
  if (!services.saved()) {
    if (std::filesystem::exists(strav::kSettingsFileName) != settingsGiven) __builtin_trap();
    if (settingsGiven && strav::fileBytes(strav::kSettingsFileName) != settings) __builtin_trap();
  }
  // A backup is made only by a save over the file given, and holds that file's bytes.
  const bool backup = std::filesystem::exists(strav::kSettingsBackupName);
  if (backup && (!services.saved() || !settingsGiven ||
                 strav::fileBytes(strav::kSettingsBackupName) != settings))
    __builtin_trap();
  if (std::distance(std::filesystem::directory_iterator("."),
                    std::filesystem::directory_iterator()) > (backup ? 2 : 1))
    __builtin_trap();  // a temporary file left behind
  return 0;
}
