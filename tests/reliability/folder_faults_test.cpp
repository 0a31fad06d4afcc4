// A settings file that cannot be read or written because of the folder around it: the run goes on
// with a system message on the prompt line, the user's inputs kept.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

TEST(FolderFaults, SettingsFileThatIsAPipeOrALinkToADevice) {
  // Neither is read (a pipe would wait for a writer, /dev/zero never ends): the defaults. The
  // exit puts a plain file in the pipe's place; a link is not replaced by a file (its target would
  // stop receiving the settings), and the save says why.
  const std::string defaultLine = "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n";
  StravFolder pipeFolder;
  const fs::path pipe = pipeFolder.work() / "strav1.dat";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const e2e::RunResult pipeRun = pipeFolder.headless("<F7>");
  EXPECT_TRUE(endedSettled(pipeRun, pipeFolder.screen()));
  EXPECT_TRUE(shows(pipeFolder.screen(), {{5, 4, "   Er :      4.50 "}}));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pipe)));
  EXPECT_EQ(StravFolder::readFile(pipe), defaultLine);

  StravFolder linkFolder;
  const fs::path link = linkFolder.work() / "strav1.dat";
  fs::create_symlink("/dev/zero", link);
  const e2e::RunResult linkRun = linkFolder.headless("<F7>");
  EXPECT_TRUE(endedSettled(linkRun, linkFolder.screen(), 1));
  EXPECT_TRUE(shows(linkFolder.screen(), {{5, 4, "   Er :      4.50 "}}));
  EXPECT_EQ(promptLineText(linkFolder.screen()), "strav1.dat is a link");
  EXPECT_EQ(linkRun.err, "strav: strav1.dat was not saved: strav1.dat is a link\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "/dev/zero");
}

TEST(FolderFaults, FolderThatCannotBeWrittenAtTheExit) {
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat",
                         "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
  // The superuser writes into any folder: the run is made as an ordinary user where it can be.
  if (::geteuid() == 0 && !folder.runAsNobody())
    GTEST_SKIP() << "no way to run as an ordinary user (setpriv)";
  fs::permissions(folder.work(), fs::perms::owner_read | fs::perms::owner_exec);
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

TEST(FolderFaults, AFileTheUserCannotReadOrWrite) {
  // As an ordinary user: a file the user may not read gives the defaults and is kept as the
  // backup; one the user may not write is left as it was, the save reported failed.
  StravFolder folder;
  if (::geteuid() == 0 && !folder.runAsNobody())
    GTEST_SKIP() << "no way to run as an ordinary user (setpriv)";
  const fs::path settings = folder.work() / "strav1.dat";
  const std::string line = "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n";

  StravFolder::writeFile(settings, line);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(settings.c_str(), 65534, 65534), 0);
  }
  fs::permissions(settings, fs::perms::owner_write);
  const e2e::RunResult writeOnly = folder.headless("l12<Enter><F7>");
  EXPECT_TRUE(endedSettled(writeOnly, folder.screen()));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), line);
  EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(StravFolder::readFile(settings).rfind("4.5,1.6,30,1,3,8,12,", 0), 0u);

  StravFolder::writeFile(settings, line);
  fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read);
  const e2e::RunResult readOnly = folder.headless("l12<Enter><F7>");
  EXPECT_TRUE(endedSettled(readOnly, folder.screen(), 1));
  EXPECT_EQ(readOnly.err, "strav: strav1.dat was not saved: Permission denied\n");
  EXPECT_EQ(StravFolder::readFile(settings), line);
}

TEST(FolderFaults, TwoCopiesSavingOverADamagedFileKeepItsBytes) {
  // Two programs started over the same damaged file save at about the same moment: the backup
  // holds the damaged file, never the other copy's save.
  const std::string damaged = "2.2,.8,35,1.5,1.5,0,20,433,5,0,0,\"c\"\r\n";
  StravFolder folder;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(folder.work() / "strav1.dat.bak");
    StravFolder::writeFile(folder.work() / "strav1.dat", damaged);
    e2e::RunResult first, second;
    std::thread a([&] { first = folder.run({"--headless", "--keys", "l12<Enter><F7>"}); });
    std::thread b([&] { second = folder.run({"--headless", "--keys", "l14<Enter><F7>"}); });
    a.join();
    b.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), damaged);
    const std::string saved = StravFolder::readFile(folder.work() / "strav1.dat");
    EXPECT_TRUE(saved.rfind("4.5,1.6,30,1,3,8,12,", 0) == 0 ||
                saved.rfind("4.5,1.6,30,1,3,8,14,", 0) == 0)
        << saved;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.work()), fs::directory_iterator()), 2);
  }
}

}  // namespace
}  // namespace strav::reliability
