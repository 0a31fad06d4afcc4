// A settings file that cannot be read or written because of the folder around it: the run goes on
// with a system message on the prompt line, the user's inputs kept.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "settled_run.h"
#include "tests/e2e/strav_run.h"

namespace strav::reliability {
namespace {

namespace fs = std::filesystem;
using e2e::shows;
using e2e::StravFolder;

TEST(FolderFaults, SettingsFileReplacedByAFolder) {
  StravFolder folder;
  fs::create_directory(folder.work() / "strav1.dat");
  // At start it reads as no file: the defaults. At the exit it cannot be replaced: the reason is
  // shown and the program goes on with the user's value.
  const e2e::RunResult run = folder.headless("e2.5<Enter><F7>");
  const std::string screen = folder.screen();
  // The keys then ran out with the user's value unsaved: the run says so and fails.
  EXPECT_TRUE(endedSettled(run, screen, 1));
  EXPECT_EQ(run.err, "strav: strav1.dat was not saved: " + promptLineText(screen) + "\n");
  EXPECT_TRUE(isSystemText(promptLineText(screen))) << screen;
  EXPECT_TRUE(shows(screen, {{5, 4, "   Er :      2.50 "}, {6, 4, "   h  :      1.60 mm  "}}));
  EXPECT_TRUE(fs::is_directory(folder.work() / "strav1.dat"));
  EXPECT_TRUE(fs::is_empty(folder.work() / "strav1.dat"));
}

TEST(FolderFaults, SettingsFileThatIsAPipeOrADevice) {
  // Neither is read (a pipe would wait for a writer, /dev/zero never ends): the defaults, and the
  // exit puts a plain file in its place.
  const std::string defaultLine = "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n";
  for (const bool pipe : {true, false}) {
    StravFolder folder;
    const fs::path settings = folder.work() / "strav1.dat";
    if (pipe) {
      ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", settings);
    }
    const e2e::RunResult run = folder.headless("<F7>");
    EXPECT_TRUE(endedSettled(run, folder.screen())) << (pipe ? "pipe" : "device");
    EXPECT_TRUE(shows(folder.screen(), {{5, 4, "   Er :      4.50 "}}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings)));
    EXPECT_EQ(StravFolder::readFile(settings), defaultLine);
  }
}

TEST(FolderFaults, FolderThatCannotBeWrittenAtTheExit) {
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat",
                         "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
  fs::permissions(folder.work(), fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(folder.work() / "probe")) {
    fs::remove(folder.work() / "probe");
    GTEST_SKIP() << "this user can write into a read-only folder";
  }
  const e2e::RunResult run = folder.headless("l5<Enter><F7>");
  const std::string screen = folder.screen();
  EXPECT_TRUE(endedSettled(run, screen, 1));
  EXPECT_EQ(promptLineText(screen), "Permission denied");
  EXPECT_EQ(run.err, "strav: strav1.dat was not saved: Permission denied\n");
  EXPECT_TRUE(shows(screen, {{5, 4, "   Er :      2.20 "}, {11, 4, "   l  :      5.00 mm  "}}));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"),
            "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.work()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace strav::reliability
