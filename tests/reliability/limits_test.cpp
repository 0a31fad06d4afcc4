// Every read bounded by what its format can hold: a settings file larger than its limit is set
// aside at once (a sparse gigabyte under a memory limit), a key script file that never ends is
// refused, and memory that runs out ends a command with a message and status 1.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/settings_file.h"
#include "frontends/headless/key_script.h"
#include "settled_run.h"
#include "tests/e2e/strav_run.h"

namespace strav::reliability {
namespace {

namespace fs = std::filesystem;
using e2e::StravFolder;

/// A sanitized program reserves terabytes of address space for its shadow memory: an address
/// space limit says nothing about it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// The program's address space limited to `bytes` (prlimit), or the reason it cannot be.
bool limitAddressSpace(StravFolder& folder, long bytes) {
  if (kSanitized || ::access("/usr/bin/prlimit", X_OK) != 0) return false;
  folder.runThrough({"/usr/bin/prlimit", "--as=" + std::to_string(bytes), "--"});
  return true;
}

TEST(Limits, ASparseGigabyteSettingsFileIsSetAsideAtOnce) {
  StravFolder folder;
  const fs::path settings = folder.work() / kSettingsFileName;
  StravFolder::writeFile(settings, "");
  fs::resize_file(settings, 1ull << 30);
  // 600 MB: less than the file, far more than the program needs.
  if (!limitAddressSpace(folder, 600'000'000))
    GTEST_SKIP() << "no address space limit to be had (prlimit, or a sanitized build)";
  const e2e::RunResult run = folder.headless("l12<Enter><F7>");
  EXPECT_TRUE(endedSettled(run, folder.screen()));
  EXPECT_TRUE(e2e::shows(folder.screen(), {{5, 4, "   Er :      4.50 "}}));
  EXPECT_EQ(fs::file_size(folder.work() / kSettingsBackupName), 1ull << 30);
  EXPECT_EQ(StravFolder::readFile(settings).rfind("4.5,1.6,30,1,3,8,12,", 0), 0u);
}

TEST(Limits, ASettingsFileOfTheLimitIsReadAndOneByteMoreIsSetAside) {
  const std::string line = "2.2,.8,35,1.5,1.5,1,20,433,5,-7,3,\"c\"\r\n";
  for (const std::size_t size : {kSettingsFileLimit, kSettingsFileLimit + 1}) {
    SCOPED_TRACE(size);
    StravFolder folder;
    // The line, then blanks after the twelfth item, which the reader passes over.
    const std::string bytes = line + std::string(size - line.size(), ' ');
    StravFolder::writeFile(folder.work() / kSettingsFileName, bytes);
    const e2e::RunResult run = folder.headless("<F7>");
    EXPECT_TRUE(endedSettled(run, folder.screen()));
    const bool read = size <= kSettingsFileLimit;
    EXPECT_TRUE(e2e::shows(folder.screen(), {{5, 4, read ? "   Er :      2.20 " : "   Er :      4.50 "}}));
    EXPECT_EQ(fs::exists(folder.work() / kSettingsBackupName), !read);
  }
}

TEST(Limits, KeyScriptFilesThatCannotBeScriptsAreRefused) {
  StravFolder folder;
  const fs::path large = folder.out() / "large.keys";
  StravFolder::writeFile(large, "");
  fs::resize_file(large, kKeyScriptFileLimit + 1);
  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {"/dev/zero", "more than 16 MiB, the most a key script may hold"},
      {large.string(), "more than 16 MiB, the most a key script may hold"},
      {folder.out().string(), "a folder, not a key script"},
      {(folder.out() / "missing.keys").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const e2e::RunResult run = folder.run({"--headless", "--keys-file", c.path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "strav: " + c.path + ": " + c.why + "\n");
    EXPECT_FALSE(fs::exists(folder.work() / kSettingsFileName));
  }
}

TEST(Limits, MemoryThatRunsOutEndsTheCommandWithAMessage) {
  // 16 MiB of address space: enough for one pass, not for the 100 000 rows of a JSON sweep.
  StravFolder folder;
  if (!limitAddressSpace(folder, 16 << 20))
    GTEST_SKIP() << "no address space limit to be had (prlimit, or a sanitized build)";
  const e2e::RunResult one = folder.run({"calc"});
  EXPECT_EQ(one.status, 0) << one.err;
  const e2e::RunResult sweep = folder.run({"calc", "--sweep", "1:1000:100000", "--json"});
  EXPECT_EQ(sweep.status, 1);
  EXPECT_EQ(sweep.err, "strav: out of memory\n");
}

}  // namespace
}  // namespace strav::reliability
