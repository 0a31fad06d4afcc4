// Start-up with and without a settings file, the exit that saves it, and the end of a key script
// that does not.

#include <gtest/gtest.h>

#include "strav_run.h"

namespace strav::e2e {
namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kDefaultLine = "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n";

TEST(StartUp, WithoutSettingsFileShowsFrameAndDefaults) {
  StravFolder folder;
  const RunResult run = folder.headless("");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string screen = folder.screen();
  EXPECT_TRUE(
      shows(screen, {
                        {1, 1, repeat("\u2591", 34) + " S T R A V " + repeat("\u2591", 35)},
                        {3, 4, "Input values:"},
                        {5, 4, "   Er :      4.50 "},
                        {6, 4, "   h  :      1.60 mm  "},
                        {7, 4, "   t  :        30 um    "},
                        {9, 4, "   w1 :      1.00 mm  "},
                        {9, 30, "   f  :    144.00 MHz"},
                        {10, 4, "   w2 :      3.00 mm  "},
                        {11, 4, "   l  :     10.00 mm  "},
                        {11, 30, "   n  :         8 "},
                        {13, 1, "      C2 :      0.00 pF"},
                        {13, 30, "   Cf :   "},
                        {13, 52, "off"},
                        {14, 1, "      L2 :      0.00 nH"},
                        {15, 1, "      X2 :      0.00 ohm"},
                        {18, 4, "Results:"},
                        {20, 4, "The left end (1) sees at    144.0 MHz :"},
                        {22, 7, "C1 :"},
                        {23, 7, "L1 :"},
                        {24, 7, "X1 :"},
                        {26, 1, repeat(" ", 43)},
                        {27, 1, repeat(" ", 43)},
                        {29, 1, repeat("_", 80)},
                        {30, 1,
                         "    < F1 > info   < F2 > shows keys                   < F7 > exit "
                         "      QIRVO   "},
                    }));
  // The script ended the run: nothing was saved.
  EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
}

TEST(StartUp, SettingsFileIsShownWithItsTermination) {
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat",
                         "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
  ASSERT_EQ(folder.headless("").status, 0);
  const std::string screen = folder.screen();
  EXPECT_TRUE(shows(screen, {
                                {5, 4, "   Er :      2.20 "},
                                {6, 4, "   h  :      0.80 mm  "},
                                {7, 4, "   t  :        35 um    "},
                                {9, 4, "   w1 :      1.50 mm  "},
                                {9, 30, "   f  :    433.00 MHz"},
                                {10, 4, "   w2 :      1.50 mm  "},
                                {11, 4, "   l  :     20.00 mm  "},
                                {11, 30, "   n  :         1 "},
                                {13, 4, "*  C2 :      5.00 pF"},
                                {14, 4, " "},
                                {15, 4, " "},
                                {20, 4, "The left end (1) sees at    433.0 MHz :"},
                                {26, 7, "Zo :"},  // shown for a single section
                                {27, 4, "   l/lambda :"},
                            }));
  // The run ended with the script: the file is as it was.
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"),
            "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
}

TEST(StartUp, IncompleteSettingsFileGivesTheDefaultInputs) {
  struct Case {
    std::string file;
    std::vector<At> termination;
  };
  const Case cases[] = {
      // Five items: every termination value stays 0.
      {"2.2,.8,35,1.5,1.5\r\n",
       {{13, 7, "C2 :      0.00 pF"}, {14, 7, "L2 :      0.00 nH"}, {15, 7, "X2 :      0.00 ohm"}}},
      // Eleven items: the termination values read before the end are kept, with no kind.
      {"2.2,.8,35,1.5,1.5,1,20,433,5,-7,3\r\n",
       {{13, 4, "   C2 :      5.00 pF"},
        {14, 4, "   L2 :      3.00 nH"},
        {15, 4, "   X2 :     -7.00 ohm"}}},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    StravFolder::writeFile(folder.work() / "strav1.dat", c.file);
    ASSERT_EQ(folder.headless("").status, 0);
    const std::string screen = folder.screen();
    EXPECT_TRUE(shows(screen, {{5, 4, "   Er :      4.50 "},
                               {9, 30, "   f  :    144.00 MHz"},
                               {10, 4, "   w2 :      3.00 mm  "},
                               {11, 30, "   n  :         8 "}}))
        << c.file;
    EXPECT_TRUE(shows(screen, c.termination)) << c.file;
  }
}

TEST(Outputs, PngTextAndStandardOutputAreWrittenWhenTheRunEnds) {
  StravFolder folder;
  const std::string png = (folder.out() / "page.png").string();
  ASSERT_EQ(folder.headless("c", {"--png", png}).status, 0);
  const std::string first = StravFolder::readFile(png);
  const std::string pixels = pngPixels(png);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixelAt(pixels, 0, 20), rgb(0, 0, 162));  // the dark blue background, row 2
  // The same run gives the same bytes.
  ASSERT_EQ(folder.headless("c", {"--png", png}).status, 0);
  EXPECT_EQ(StravFolder::readFile(png), first);

  // "-" writes the text screen to standard output.
  const RunResult run = folder.run({"--headless", "--keys", "c", "--screen", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, folder.screen());
  EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
}

TEST(Outputs, StateIsTheRunsLastRecord) {
  StravFolder folder;
  const std::string state = (folder.out() / "state.json").string();
  // The run ends in the termination's value prompt: the kind is chosen, its value not yet typed.
  ASSERT_EQ(folder.headless("e2.2<Enter>c<Up>n<Enter>ol", {"--state", state}).status, 0);
  const std::string json = StravFolder::readFile(state);
  for (const char* field :
       {"\"Er\": 2.2,", "\"h\": 1.6,", "\"n\": 8", "\"fringingOn\": 1",
        "\"tuningStep\": 10", "\"terminationKind\": \"l\"", "\"enteredN\": 0", "\"mode\": 0"})
    EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

TEST(Exit, F7AndItsLetterWriteTheSettingsLineAndEndWithStatusZero) {
  for (const char* keys : {"<F7>", "A", "<F7>l5<Enter>"}) {
    StravFolder folder;
    const RunResult run = folder.headless(keys);
    EXPECT_EQ(run.status, 0) << keys << run.err;
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), kDefaultLine) << keys;
    // The keys after the exit never ran: the screen still shows the length of 10.
    EXPECT_TRUE(shows(folder.screen(), {{11, 4, "   l  :     10.00 mm  "}})) << keys;
  }
}

TEST(Exit, ASettingsFileThatCouldNotBeReadIsKeptAsABackupAtTheFirstSave) {
  // Garbage in a number item (a section count of 0, and the recovery's defaults), a number out
  // of range, a file cut short.
  // Files that read cleanly but fault in the first pass are kept the same way.
  for (const std::string damaged : {"2.2,.8,35,1.5,1.5,eight,20,433,5,0,0,\"c\"\r\n",
                                    "2.2,.8,35,1.5,1.5,1,20,1E39,5,0,0,\"c\"\r\n",
                                    "2.2,.8,35,1.5\r\n",
                                    "2.2,.8,35,1.5,1.5,0,20,433,5,0,0,\"c\"\r\n",
                                    "-1,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n",
                                    "2.2,-1,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n",
                                    "2.2,.8,-1,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n",
                                    "2.2,.8,35,0,1.5,4,20,433,5,0,0,\"c\"\r\n",
                                    "2.2,.8,35,1.5,0,4,20,433,5,0,0,\"c\"\r\n"}) {
    StravFolder folder;
    StravFolder::writeFile(folder.work() / "strav1.dat", damaged);
    StravFolder::writeFile(folder.work() / "strav1.dat.bak", "an older backup\r\n");
    const RunResult run = folder.headless("l12<Enter><F7>");
    EXPECT_EQ(run.status, 0) << damaged << run.err;
    // The screen goes on as before: the default inputs, no message on the prompt line.
    EXPECT_TRUE(shows(folder.screen(), {{5, 4, "   Er :      4.50 "},
                                        {11, 4, "   l  :     12.00 mm  "},
                                        {3, 20, std::string(61, ' ')}}))
        << damaged;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), damaged);
    const std::string saved = StravFolder::readFile(folder.work() / "strav1.dat");
    EXPECT_EQ(saved.rfind("4.5,1.6,30,1,3,8,12,144,", 0), 0u) << saved;

    // The next run read the file: its save leaves the backup alone.
    ASSERT_EQ(folder.headless("l14<Enter><F7>").status, 0);
    EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat.bak"), damaged);
  }
  // A file that reads well is replaced with no backup.
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat", "2.2,.8,35,1.5,1.5,1,20,433,5,0,0,\"c\"\r\n");
  ASSERT_EQ(folder.headless("l12<Enter><F7>").status, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "strav1.dat.bak"));
}

TEST(Exit, WhatASessionSavesStartsTheNextRunWithoutAFault) {
  // A termination of 1e-45 pF overflows: the termination before it comes back, and the edits
  // after it are saved and start again as they were.
  StravFolder folder;
  ASSERT_EQ(folder.headless("oc1e-45<Enter>e9.66<Enter>l25<Enter><F7>").status, 0);
  const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
  EXPECT_EQ(line, "9.66,1.6,30,1,3,8,25,144,0,0,0,\"\"\r\n");
  ASSERT_EQ(folder.headless("<F7>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{3, 20, std::string(61, ' ')},
                                      {5, 4, "   Er :      9.66 "},
                                      {11, 4, "   l  :     25.00 mm  "}}));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), line);
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "strav1.dat.bak"));
}

TEST(Exit, SavedSettingsAreReadByTheNextRun) {
  StravFolder folder;
  ASSERT_EQ(folder.headless("e2.2<Enter>l20<Enter>n1<Enter>oc5<Enter><F7>").status, 0);
  const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
  EXPECT_EQ(line.rfind("2.2,1.6,30,1,1,1,20,144,5,", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 6), ",\"c\"\r\n") << line;

  ASSERT_EQ(folder.headless("<F7>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{5, 4, "   Er :      2.20 "},
                                      {10, 4, "   w2 :      1.00 mm  "},
                                      {11, 4, "   l  :     20.00 mm  "},
                                      {11, 30, "   n  :         1 "},
                                      {13, 4, "*  C2 :      5.00 pF"}}));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), line);
}

}  // namespace
}  // namespace strav::e2e
