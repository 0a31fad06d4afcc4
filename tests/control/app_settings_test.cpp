// The run with the real settings file in a temporary working folder (the screen passes recorded).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "control/app.h"
#include "control/settings_file.h"
#include "memory_settings.h"
#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"
#include "temp_folder.h"

namespace strav {
namespace {

namespace fs = std::filesystem;

/// strav1.dat in the current folder, with a look at each save: the record it stored, and a step
/// of the test's own just before it.
class WatchedFile final : public SettingsStore {
 public:
  void load(StubState& s) override { file_.load(s); }
  void save(const StubState& s) override {
    ++saves;
    if (beforeSave) beforeSave();
    file_.save(s);
    saved = s;
  }
  int saves = 0;
  StubState saved;
  std::function<void()> beforeSave;

 private:
  SettingsFile file_;
};

class AppSettingsTest : public ::testing::Test {
 protected:
  static void writeFile(const std::string& bytes) { TempWorkingFolder::writeSettings(bytes); }
  static std::string fileBytes() { return TempWorkingFolder::settingsBytes(); }

  int run(const std::vector<Key>& keys) {
    for (const Key& key : keys) frontend.type(key);
    StubState s;
    return runStrav(console, services, s).status;
  }

  TempWorkingFolder folder;
  HeadlessFrontend frontend;
  Console console{frontend};
  WatchedFile services;
};

const Key kF7 = Key::extended(scan::kF7);

TEST_F(AppSettingsTest, NoFileGivesTheDefaultsAndTheExitWritesThem) {
  EXPECT_EQ(run({kF7}), 0);
  EXPECT_EQ(fileBytes(), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");
}

TEST_F(AppSettingsTest, AStoredTerminationComesBackAsTyped) {
  writeFile("4.5,1.6,30,1,3,8,10,144,5,-221.0,0,\"c\"\r\n");
  EXPECT_EQ(run({kF7}), 0);
  EXPECT_EQ(terminationKindText(services.saved), "c");
  EXPECT_EQ(services.saved.enteredC, 5.0f);
  EXPECT_EQ(services.saves, 1);
}

TEST_F(AppSettingsTest, AShortFileKeepsWhatWasReadBeyondTheEightInputs) {
  struct Case {
    const char* bytes;
    float C2, X2, L2;
  };
  const Case cases[] = {
      {"2,2,2,2,2,2,2,2,5,6,7\r\n", 5, 6, 7},  // eleven items and no kind
      {"2,2,2,2,2\r\n", 0, 0, 0},              // five items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    services = WatchedFile();
    writeFile(c.bytes);
    EXPECT_EQ(run({kF7}), 0);
    const StubState& s = services.saved;
    EXPECT_EQ(s.Er, 4.5f);
    EXPECT_EQ(s.n, 8);
    EXPECT_EQ(s.f, 144.0f);
    EXPECT_EQ(s.C2, c.C2);
    EXPECT_EQ(s.X2, c.X2);
    EXPECT_EQ(s.L2, c.L2);
    EXPECT_EQ(terminationKindText(s), "");
  }
}

TEST_F(AppSettingsTest, ASaveThatFailsKeepsTheInputsAndTheNextExitTriesAgain) {
  // A folder in the file's place cannot be replaced; the user removes it before exiting again.
  fs::create_directory(kSettingsFileName);
  services.beforeSave = [this] {
    if (services.saves == 2) fs::remove(kSettingsFileName);
  };
  frontend.typeText("h5\r");
  EXPECT_EQ(run({kF7, kF7}), 0);
  EXPECT_EQ(services.saves, 2);
  EXPECT_EQ(cellText(console, 3, 26, 22), "Path/File access error");  // left by the first
  EXPECT_EQ(fileBytes(), "4.5,5,30,1,3,8,10,144,0,0,0,\"\"\r\n");
}

}  // namespace
}  // namespace strav
