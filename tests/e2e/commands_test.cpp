// The commands of the main screen other than the field edits, each through its keys.

#include <gtest/gtest.h>

#include <iterator>

#include "strav_run.h"

namespace strav::e2e {
namespace {

std::string lastItem(const StravFolder& folder) {
  const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
  return line.substr(line.rfind(',') + 1);
}

TEST(Termination, ChoiceMarksItsRowAndShowsTheValue) {
  struct Case {
    std::string keys;
    std::vector<At> screen;
    std::string kind;  // last item of the settings line
  };
  const Case cases[] = {
      {"oc5<Enter>", {{13, 4, "*  C2 :      5.00 pF"}, {14, 4, " "}, {15, 4, " "}}, "\"c\"\r\n"},
      {"ol10<Enter>", {{13, 4, " "}, {14, 4, "*  L2 :     10.00 nH"}, {15, 4, " "}}, "\"l\"\r\n"},
      {"ox-50<Enter>", {{13, 4, " "}, {14, 4, " "}, {15, 4, "*  X2 :    -50.00 ohm"}}, "\"x\"\r\n"},
      // A second choice moves the marker.
      {"oc5<Enter>ox-50<Enter>", {{13, 4, " "}, {15, 4, "*  X2 :    -50.00 ohm"}}, "\"x\"\r\n"},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys + "<F7>").status, 0) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), c.screen)) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), {{3, 26, std::string(15, ' ')}})) << c.keys;
    EXPECT_EQ(lastItem(folder), c.kind) << c.keys;
  }
}

TEST(Termination, PromptsAskForTheKindThenItsValue) {
  struct Case {
    std::string keys;
    std::string prompt;
  };
  const Case cases[] = {
      {"o", "c,l, or x ?"},
      // Only c, l, x or a space end the wait: upper case, F7 and Esc are passed over.
      {"oCLX<F7><Esc>", "c,l, or x ?"},
      {"oc", "C /pF  ? "},
      {"ol", "L /nH  ? "},
      {"ox", "X /ohm ? "},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys).status, 0) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), {{3, 26, c.prompt}})) << c.keys;
    EXPECT_TRUE(std::filesystem::is_empty(folder.work())) << c.keys;  // F7 did not exit
  }
}

TEST(Termination, SpaceCancelsTheChoiceAndKeepsTheKind) {
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat", "4.5,1.6,30,1,3,8,10,144,5,0,0,\"c\"\r\n");
  ASSERT_EQ(folder.headless("o<F7> <F7>").status, 0);
  EXPECT_TRUE(
      shows(folder.screen(), {{3, 26, std::string(22, ' ')}, {13, 4, "*  C2 :      5.00 pF"}}));
  EXPECT_EQ(lastItem(folder), "\"c\"\r\n");
}

TEST(LengthStep, ArrowsChangeTheLengthByTheStep) {
  struct Case {
    std::string keys;
    std::string field;  // row 11 from column 4
    std::string saved;  // item 7 of the settings line
  };
  const Case cases[] = {
      {"<Right>", "   l  :     11.00 mm  ", "11"},
      {"<Left><Left>", "   l  :      8.00 mm  ", "8"},
      {"MMK", "   l  :     11.00 mm  ", "11"},
      {"<Up><Right>", "   l  :     20.00 mm  ", "20"},
      {"H<Right>", "   l  :     20.00 mm  ", "20"},
      {"<Down><Right>", "   l  :     10.10 mm  ", "10.1"},
      {"P<Left>", "   l  :      9.90 mm  ", "9.9"},
      {"<Up><Down><Right>", "   l  :     11.00 mm  ", "11"},
      // Five divisions leave a step of about 1e-5 mm: the field shows no change, the file does.
      {"<Down><Down><Down><Down><Down><Right>", "   l  :     10.00 mm  ", "10.00001"},
      // No lower bound.
      {"l.5<Enter><Left><Left>", "   l  :     -1.50 mm  ", "-1.5"},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys + "<F7>").status, 0) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), {{11, 4, c.field}})) << c.keys;
    const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
    EXPECT_EQ(line.substr(0, line.find(",144,")), "4.5,1.6,30,1,3,8," + c.saved) << c.keys;
  }
}

TEST(Fringing, ToggleShowsTheFlag) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "off"}, {"c", "on "}, {"cc", "off"}, {"ccc", "on "}, {"c<Del>", "on "}};
  for (const auto& [keys, flag] : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(keys).status, 0) << keys;
    EXPECT_TRUE(shows(folder.screen(), {{13, 52, flag}, {13, 30, "   Cf :   "}})) << keys;
  }
}

TEST(Fringing, OnlyTheFringingChangesTheResult) {
  // The open end's extension lengthens the strip, so X1 changes; back off, it is as before.
  StravFolder folder;
  ASSERT_EQ(folder.headless("").status, 0);
  const std::string before = cells(folder.screen(), 24, 7, 18);
  ASSERT_EQ(folder.headless("c").status, 0);
  EXPECT_NE(cells(folder.screen(), 24, 7, 18), before);
  ASSERT_EQ(folder.headless("cc").status, 0);
  EXPECT_EQ(cells(folder.screen(), 24, 7, 18), before);
}

TEST(Mode, TabSwitchesToTheResonanceSearchAndBack) {
  StravFolder folder;
  StravFolder::writeFile(folder.work() / "strav1.dat",
                         "4.5,1.6,30,1,3,8,10,144,0,0,0,\"c\"\r\n");  // an open end
  ASSERT_EQ(folder.headless("c<Tab>").status, 0);
  const std::string resonance = folder.screen();
  EXPECT_TRUE(shows(resonance, {{20, 4, "The left end (1) sees j 0 ohm at:       "},
                                {23, 4, std::string(21, ' ')},
                                {24, 4, std::string(21, ' ')},
                                {26, 7, std::string(23, ' ')}}));
  // The search ends converged ("*") or abandoned; either way it has ended and shows its result.
  EXPECT_TRUE(cells(resonance, 22, 4, 1) == "*" || cells(resonance, 22, 4, 7) == "  fres:")
      << resonance;
  EXPECT_TRUE(shows(resonance, {{9, 30, "   f  :    144.00 MHz"}}));

  ASSERT_EQ(folder.headless("c<Tab><Tab>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{20, 4, "The left end (1) sees at    144.0 MHz : "},
                                      {22, 4, "   C1 :"},
                                      {23, 7, "L1 :"},
                                      {24, 7, "X1 :"}}));
  // Ctrl+I is the same key.
  ASSERT_EQ(folder.headless("c<C-i>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{20, 4, "The left end (1) sees j 0 ohm at:"}}));
}

TEST(Redraw, DelAndItsLetterRedrawTheScreen) {
  for (const char* keys : {"<F2><Del>", "<F2>S"}) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(keys).status, 0);
    EXPECT_TRUE(shows(folder.screen(), {{5, 3, "    Er :"}, {9, 29, "    f  :"}})) << keys;
  }
  // A redraw leaves the rows below the prompt line clean again.
  StravFolder folder;
  ASSERT_EQ(folder.headless("hx<Enter>1<Enter><Del>").status, 0);
  EXPECT_TRUE(
      shows(folder.screen(), {{4, 1, std::string(80, ' ')}, {6, 4, "   h  :      1.00 mm  "}}));
}

TEST(KeyLegend, F2AndItsLetterTagTheFields) {
  for (const char* keys : {"<F2>", "<lt>", "<F2><F2>"}) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(keys).status, 0);
    EXPECT_TRUE(shows(folder.screen(), {{5, 3, "<e> Er :"},
                                        {6, 3, "<h>"},
                                        {7, 3, "<t>"},
                                        {9, 3, "<1>"},
                                        {10, 3, "<2>"},
                                        {11, 3, "<l>"},
                                        {13, 3, "<o>"},
                                        {14, 3, "<o>"},
                                        {15, 3, "<o>"},
                                        {9, 29, "<f> f  :"},
                                        {11, 29, "<n>"},
                                        {13, 52, "off<c> toggles Cf on/off"}}))
        << keys;
  }
}

TEST(HelpPages, F1PagesThroughTheHelpAndBack) {
  const std::string page1 = "    ****   Information of STRAV  program   ****";
  const std::string page2 =
      "    For tapered microstrips the length of the line is divided to n sections";
  const std::string page3End = "                                        (esc. out   spacebar back)";
  struct Case {
    std::string keys;
    std::vector<At> screen;
  };
  const Case cases[] = {
      {"<F1>",
       {{2, 1, page1},
        {27, 1, "                                          (esc out  space bar more)"}}},
      {";", {{2, 1, page1}}},
      {"<F1> ", {{2, 1, page2}}},
      {"<F1><PgDn>", {{2, 1, page2}}},
      {"<F1>Q", {{2, 1, page2}}},
      {"<F1>  ", {{26, 1, page3End}}},
      {"<F1>   ", {{2, 1, page1}}},
      // Keys that are no paging keys are passed over.
      {"<F1><Enter><F1>x<Down>", {{2, 1, page1}}},
      // Esc, F7 and A leave, and the main screen is drawn again.
      {"<F1> <Esc>", {{3, 4, "Input values:"}, {5, 4, "   Er :      4.50 "}}},
      {"<F1><F7>", {{3, 4, "Input values:"}, {20, 4, "The left end (1) sees at"}}},
      {"<F1>A", {{3, 4, "Input values:"}}},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys).status, 0) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), c.screen)) << c.keys;
    // F7 and A on a help page only leave it: the program goes on and saves nothing.
    EXPECT_TRUE(std::filesystem::is_empty(folder.work())) << c.keys;
  }
}

TEST(Blanking, ScreenIsBlackUntilAKeyThatThenActs) {
  const std::string blank = [] {
    std::string s;
    for (int row = 0; row < 30; ++row) s += std::string(80, ' ') + "\n";
    return s;
  }();
  const std::string black(640 * 480 * 3, '\0');
  for (const char* keys : {"<C-u>", "<A-y>", "\u00A7"}) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(keys, {"--png", (folder.out() / "page.png").string()}).status, 0);
    EXPECT_EQ(folder.screen(), blank) << keys;
    EXPECT_TRUE(pngPixels(folder.out() / "page.png") == black) << keys;
  }
  // The key that ends the blanking is the next command, after the redraw.
  StravFolder folder;
  ASSERT_EQ(folder.headless("<C-u>l").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{1, 35, " S T R A V "}, {3, 26, "l / mm :? "}}));
  ASSERT_EQ(folder.headless("<C-u><F7>").status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.work() / "strav1.dat"));
}

TEST(SettingsFile, ExitThatCannotWriteShowsTheReasonAndGoesOn) {
  StravFolder folder;
  std::filesystem::create_directory(folder.work() / "strav1.dat");
  const RunResult run = folder.headless("e2.5<Enter><F7>");
  // The keys then run out with the user's value unsaved: the run fails and says why.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "strav: strav1.dat was not saved: Path/File access error\n");
  // The inputs are the user's still (no recovery to the defaults), and the reason is shown.
  EXPECT_TRUE(
      shows(folder.screen(), {{3, 26, "Path/File access error"}, {5, 4, "   Er :      2.50 "}}));
  // The program takes further commands, and F7 can be tried again.
  ASSERT_EQ(folder.headless("e2.5<Enter><F7>l5<Enter><F7>").status, 1);
  // A script that simply ends, with no exit asked for, ends well even here.
  const RunResult noExit = folder.headless("e2.5<Enter>");
  EXPECT_EQ(noExit.status, 0);
  EXPECT_EQ(noExit.err, "");
  ASSERT_EQ(folder.headless("e2.5<Enter><F7>l5<Enter><F7>").status, 1);
  EXPECT_TRUE(shows(folder.screen(), {{3, 26, "Path/File access error"},
                                      {5, 4, "   Er :      2.50 "},
                                      {11, 4, "   l  :      5.00 mm  "}}));
  // Nothing was left beside the folder that stands in the file's place.
  EXPECT_TRUE(std::filesystem::is_directory(folder.work() / "strav1.dat"));
  const auto entries = std::distance(std::filesystem::directory_iterator(folder.work()),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1);
}

TEST(Break, CtrlCAtAPromptEndsTheRunAfterAKeyWithoutSaving) {
  StravFolder folder;
  const std::string settings = "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n";
  StravFolder::writeFile(folder.work() / "strav1.dat", settings);
  const RunResult run = folder.headless("l12<C-c>x<F7>");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(shows(folder.screen(), {{3, 26, "l / mm :? 12*Break*"},
                                      {4, 1, "Hit any key to return to system"},
                                      {11, 4, "   l  :     10.00 mm  "}}));
  EXPECT_EQ(StravFolder::readFile(folder.work() / "strav1.dat"), settings);
}

}  // namespace
}  // namespace strav::e2e
