// Editing the eight inputs at their prompts, the rules that tie w1, w2 and n together, and the
// line input's refusal of what is not a number.

#include <gtest/gtest.h>

#include "strav_run.h"

namespace strav::e2e {
namespace {

/// The settings line as F7 writes it after `keys`, items 1 to 8 only.
std::string savedInputs(const StravFolder& folder) {
  const std::string line = StravFolder::readFile(folder.work() / "strav1.dat");
  std::size_t end = 0;
  for (int item = 0; item < 8 && end != std::string::npos; ++item) end = line.find(',', end + 1);
  return line.substr(0, end);
}

TEST(FieldEdit, EachFieldIsReprintedAndStored) {
  struct Case {
    std::string keys;
    std::vector<At> screen;
    std::string saved;  // items 1 to 8 of the settings line
  };
  const Case cases[] = {
      {"e2.2<Enter>", {{5, 4, "   Er :      2.20 "}}, "2.2,1.6,30,1,3,8,10,144"},
      {"E3<Enter>", {{5, 4, "   Er :      3.00 "}}, "3,1.6,30,1,3,8,10,144"},
      {"h.8<Enter>", {{6, 4, "   h  :      0.80 mm  "}}, "4.5,.8,30,1,3,8,10,144"},
      {"t35<Enter>", {{7, 4, "   t  :        35 um    "}}, "4.5,1.6,35,1,3,8,10,144"},
      {"11.5<Enter>",
       {{9, 4, "   w1 :      1.50 mm  "}, {10, 4, "   w2 :      3.00 mm  "}},
       "4.5,1.6,30,1.5,3,8,10,144"},
      {"22.5<Enter>",
       {{9, 4, "   w1 :      1.00 mm  "}, {10, 4, "   w2 :      2.50 mm  "}},
       "4.5,1.6,30,1,2.5,8,10,144"},
      {"l12.25<Enter>", {{11, 4, "   l  :     12.25 mm  "}}, "4.5,1.6,30,1,3,8,12.25,144"},
      {"n4<Enter>", {{11, 30, "   n  :         4 "}}, "4.5,1.6,30,1,3,4,10,144"},
      {"f433<Enter>",
       {{9, 30, "   f  :    433.00 MHz"}, {20, 4, "The left end (1) sees at    433.0 MHz :"}},
       "4.5,1.6,30,1,3,8,10,433"},
      // An empty answer stores 0; a zero height is then replaced in place by its guard value.
      {"l<Enter>", {{11, 4, "   l  :      0.00 mm  "}}, "4.5,1.6,30,1,3,8,0,144"},
      {"h<Enter>", {{6, 4, "   h  :      0.00 mm  "}}, "4.5,.0001,30,1,3,8,10,144"},
      // A negative length is taken as typed.
      {"l-2<Enter>", {{11, 4, "   l  :     -2.00 mm  "}}, "4.5,1.6,30,1,3,8,-2,144"},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    const RunResult run = folder.headless(c.keys + "<F7>");
    ASSERT_EQ(run.status, 0) << c.keys << run.err;
    EXPECT_TRUE(shows(folder.screen(), c.screen)) << c.keys;
    // The prompt line is clear again.
    EXPECT_TRUE(shows(folder.screen(), {{3, 26, std::string(22, ' ')}})) << c.keys;
    EXPECT_EQ(savedInputs(folder), c.saved) << c.keys;
  }
}

TEST(FieldEdit, PromptWaitsForTheNumber) {
  struct Case {
    std::string key;
    std::string prompt;
  };
  const Case cases[] = {
      {"e", "Eps. rel. :? "}, {"h", "h /mm :? "},  {"t", "t / um :? "}, {"1", "w1 / mm :? "},
      {"2", "w2 / mm :? "},   {"l", "l / mm :? "}, {"n", "n :? "},      {"f", "f / MHz :? "},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.key + "12").status, 0) << c.key;
    EXPECT_TRUE(shows(folder.screen(), {{3, 26, c.prompt + "12"}})) << c.key;
  }
}

TEST(FieldEdit, SectionCountTiesTheWidthsAndTakesOnlyPositiveCounts) {
  struct Case {
    std::string keys;
    std::string saved;
    std::vector<At> screen;
  };
  const Case cases[] = {
      // n = 1 makes the strip one of constant width w1.
      {"n1<Enter>",
       "4.5,1.6,30,1,1,1,10,144",
       {{10, 4, "   w2 :      1.00 mm  "}, {11, 30, "   n  :         1 "}, {26, 7, "Zo :"}}},
      // With n = 1 an edit of either width sets the other.
      {"n1<Enter>12.5<Enter>",
       "4.5,1.6,30,2.5,2.5,1,10,144",
       {{9, 4, "   w1 :      2.50 mm  "}, {10, 4, "   w2 :      2.50 mm  "}}},
      {"n1<Enter>20.5<Enter>",
       "4.5,1.6,30,.5,.5,1,10,144",
       {{9, 4, "   w1 :      0.50 mm  "}, {10, 4, "   w2 :      0.50 mm  "}}},
      // Zero, negative and empty counts leave n as it was.
      {"n0<Enter>", "4.5,1.6,30,1,3,8,10,144", {{11, 30, "   n  :         8 "}}},
      {"n-3<Enter>", "4.5,1.6,30,1,3,8,10,144", {{11, 30, "   n  :         8 "}}},
      {"n<Enter>", "4.5,1.6,30,1,3,8,10,144", {{11, 30, "   n  :         8 "}}},
      // A fraction is rounded, a tie to the even count.
      {"n2.5<Enter>", "4.5,1.6,30,1,3,2,10,144", {{11, 30, "   n  :         2 "}}},
  };
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys + "<F7>").status, 0) << c.keys;
    EXPECT_EQ(savedInputs(folder), c.saved) << c.keys;
    EXPECT_TRUE(shows(folder.screen(), c.screen)) << c.keys;
  }
}

TEST(FieldEdit, TextThatIsNoNumberIsRefusedAndAskedAgain) {
  StravFolder folder;
  ASSERT_EQ(folder.headless("h1.2x<Enter>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{3, 26, "h /mm :? 1.2x"},
                                      {4, 1, "Redo from start"},
                                      {5, 1, "h /mm :? "},
                                      {6, 4, "   h  :      1.60 mm  "}}));

  // A valid line then ends the edit; the repetition stays below the prompt line.
  ASSERT_EQ(folder.headless("habc<Enter>.9<Enter><F7>").status, 0);
  EXPECT_TRUE(shows(folder.screen(), {{3, 26, std::string(22, ' ')},
                                      {4, 1, "Redo from start"},
                                      {6, 4, "   h  :      0.90 mm  "}}));
  EXPECT_EQ(savedInputs(folder), "4.5,.9,30,1,3,8,10,144");
}

TEST(FieldEdit, NumberBeyondItsRangeIsAnOverflowAndAskedAgain) {
  struct Case {
    std::string keys;
    std::string prompt;
  };
  const Case cases[] = {{"n40000<Enter>", "n :? "}, {"l1e39<Enter>", "l / mm :? "}};
  for (const Case& c : cases) {
    StravFolder folder;
    ASSERT_EQ(folder.headless(c.keys).status, 0) << c.keys;
    EXPECT_TRUE(
        shows(folder.screen(), {{4, 1, "Overflow"}, {5, 1, "Redo from start"}, {6, 1, c.prompt}}))
        << c.keys;
  }
}

}  // namespace
}  // namespace strav::e2e
