// Saves broken off at each step (a kill, a rename that fails) and the temporary files that copies
// killed in the middle of a save leave: strav1.dat stands at every instant, the bytes of a damaged
// file are never lost, and what a dead copy left is removed by the next save, a running copy's
// never.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "tests/e2e/strav_run.h"

namespace strav::reliability {
namespace {

namespace fs = std::filesystem;
using e2e::StravFolder;

/// A file that reads cleanly but whose first pass divides by zero (no section): kept as the
/// backup at the first save.
const std::string kDamaged = "2.2,.8,35,1.5,1.5,0,20,433,5,0,0,\"c\"\r\n";

/// The names in the work folder beside strav1.dat and its backup.
std::set<std::string> strays(const StravFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.work())) {
    const std::string name = entry.path().filename().string();
    if (name != "strav1.dat" && name != "strav1.dat.bak") names.insert(name);
  }
  return names;
}

/// Sets an environment variable for the runs of its lifetime, and puts the old value back.
class Environment {
 public:
  Environment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

/// A headless run whose renames are broken off as `plan` says ("N:kill", "N:exdev").
e2e::RunResult brokenOffRun(const StravFolder& folder, const std::string& plan,
                            const std::string& keys) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // A sanitized program wants its runtime first; the interposed rename comes before it.
  const Environment sanitizer("ASAN_OPTIONS",
                              std::string(asan ? asan : "") + ":verify_asan_link_order=0");
  const Environment preload("LD_PRELOAD", STRAV_RENAME_FAULTS);
  const Environment fault("STRAV_RENAME_FAULT", plan);
  return folder.headless(keys);
}

TEST(InterruptedSave, StravDatStandsAtEveryStepAndTheNextSaveTidiesUp) {
  // The save over a damaged file renames twice: the backup's second name over strav1.dat.bak,
  // then the new line over strav1.dat.
  struct Case {
    const char* name;
    const char* plan;
    int status;  ///< -1: killed
    bool backup;
    std::size_t strays;  ///< temporary files left: the new line's, and the backup's second name
  };
  const Case cases[] = {
      {"killed before the backup's rename", "1:kill", -1, false, 2},
      {"killed between the two renames", "2:kill", -1, true, 1},
      {"the backup's rename fails", "1:exdev", 1, false, 0},
      {"the last rename fails", "2:exdev", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StravFolder folder;
    StravFolder::writeFile(folder.work() / "strav1.dat", kDamaged);
    const e2e::RunResult broken = brokenOffRun(folder, c.plan, "l12<Enter><F7>");
    EXPECT_EQ(broken.status, c.status) << broken.err;
    if (c.status == 1) {
      EXPECT_EQ(broken.err, "strav: strav1.dat was not saved: Path/File access error\n");
    }
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), kDamaged);
    EXPECT_EQ(fs::exists(folder.work() / "strav1.dat.bak"), c.backup);
    if (c.backup) {
      EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), kDamaged);
    }
    EXPECT_EQ(strays(folder).size(), c.strays);

    // The next run saves as usual, and the temporary files of the killed one are gone.
    const e2e::RunResult next = folder.headless("l14<Enter><F7>");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat").rfind("4.5,1.6,30,1,3,8,14,", 0),
              0u);
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), kDamaged);
    EXPECT_EQ(strays(folder), std::set<std::string>());
  }
}

TEST(InterruptedSave, ADeadCopysTemporaryGoesARunningCopysStays) {
  StravFolder folder;
  const std::string line = "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n";
  StravFolder::writeFile(folder.work() / "strav1.dat", line);
  // Left by a copy that was killed; and two names that only look alike: the user's.
  StravFolder::writeFile(folder.work() / "strav1.dat.new-Ab12Cd", line);
  StravFolder::writeFile(folder.work() / "strav1.dat.new-abc", "mine");
  StravFolder::writeFile(folder.work() / "strav1.dat.backup", line);

  // A copy in the middle of its save holds the folder's lock and has a temporary file of its own.
  const int lock = ::open(folder.work().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  StravFolder::writeFile(folder.work() / "strav1.dat.new-Zz99Yy", line);
  e2e::RunResult saving;
  std::thread run([&] { saving = folder.headless("l12<Enter><F7>"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // The save waits for its turn and touches nothing meanwhile.
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), line);
  EXPECT_TRUE(fs::exists(folder.work() / "strav1.dat.new-Zz99Yy"));
  EXPECT_TRUE(fs::exists(folder.work() / "strav1.dat.new-Ab12Cd"));
  // The other copy finishes: its temporary file takes the settings file's place, then it lets go.
  fs::rename(folder.work() / "strav1.dat.new-Zz99Yy", folder.work() / "strav1.dat");
  ::flock(lock, LOCK_UN);
  ::close(lock);
  run.join();

  EXPECT_EQ(saving.status, 0) << saving.err;
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat").rfind("2.2,.8,35,1.5,1.5,1,12,", 0),
            0u);
  EXPECT_EQ(strays(folder), (std::set<std::string>{"strav1.dat.backup", "strav1.dat.new-abc"}));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.new-abc"), "mine");
}

}  // namespace
}  // namespace strav::reliability
