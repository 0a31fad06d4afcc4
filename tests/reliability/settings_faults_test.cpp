// Settings files that are damaged, oversized or hold values outside every sensible range: each run
// ends in recovery to the defaults or in normal results, never in a crash, and the exit writes a
// file that reads back.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "settled_run.h"
#include "tests/e2e/strav_run.h"

namespace strav::reliability {
namespace {

using e2e::At;
using e2e::shows;
using e2e::StravFolder;

constexpr const char* kSettingsFile = "strav1.dat";

/// The eight inputs as the screen shows the defaults.
const std::vector<At> kDefaultInputs = {
    {5, 4, "   Er :      4.50 "},       {6, 4, "   h  :      1.60 mm  "},
    {7, 4, "   t  :        30 um    "}, {9, 4, "   w1 :      1.00 mm  "},
    {10, 4, "   w2 :      3.00 mm  "},  {11, 4, "   l  :     10.00 mm  "},
    {11, 30, "   n  :         8 "},     {9, 30, "   f  :    144.00 MHz"},
};

/// A settings line: the defaults with X2 = -7 and no kind, with the items given (numbered 1 to 12)
/// replaced.
std::string lineWith(const std::vector<std::pair<int, std::string>>& replaced) {
  std::vector<std::string> items = {"4.5", "1.6", "30", "1",  "3", "8",
                                    "10",  "144", "0",  "-7", "0", "\"\""};
  for (const auto& [item, text] : replaced) items[item - 1] = text;
  std::string line;
  for (const std::string& i : items) line += (line.empty() ? "" : ",") + i;
  return line + "\r\n";
}
std::string lineWith(int item, const std::string& text) {
  return lineWith({{item, text}});
}

/// A run, the screen it ended on and the settings file it left.
struct Outcome {
  e2e::RunResult run;
  std::string screen;
  std::string saved;
};

/// Runs the program on the settings file `file` with the keys `keys` and F7 after them.
Outcome runWith(const StravFolder& folder, const std::string& file, const std::string& keys = "") {
  StravFolder::writeFile(folder.work() / kSettingsFile, file);
  Outcome outcome;
  outcome.run = folder.headless(keys + "<F7>");
  outcome.screen = folder.screen();
  outcome.saved = StravFolder::readFile(folder.work() / kSettingsFile);
  return outcome;
}

TEST(SettingsFaults, JunkOfAMebibyteEndsInTheDefaults) {
  // Letters only: every item reads as 0 (n too), so the first pass divides by zero and the
  // recovery path sets the defaults.
  std::string letters;
  std::mt19937 random(7);
  while (letters.size() < (1u << 20)) letters += static_cast<char>('a' + random() % 26);
  StravFolder folder;
  const Outcome letterRun = runWith(folder, letters);
  EXPECT_TRUE(endedSettled(letterRun.run, letterRun.screen));
  EXPECT_TRUE(shows(letterRun.screen, kDefaultInputs));
  EXPECT_EQ(letterRun.saved.substr(0, 31), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"");
  EXPECT_TRUE(savedFileReadsBack(folder));

  // Bytes of every value: whatever they read as, the run settles and the exit saves.
  for (unsigned seed : {1u, 2u, 3u}) {
    std::string bytes;
    random.seed(seed);
    while (bytes.size() < (1u << 20)) bytes += static_cast<char>(random());
    StravFolder junkFolder;
    const Outcome junkRun = runWith(junkFolder, bytes);
    EXPECT_TRUE(endedSettled(junkRun.run, junkRun.screen)) << "seed " << seed;
    EXPECT_TRUE(savedFileReadsBack(junkFolder)) << "seed " << seed;
  }
}

TEST(SettingsFaults, LongestItemAndOverlongKind) {
  StravFolder folder;
  // An item of 255 characters is read whole, and the items after it stand in their places.
  const std::string longEr = "2.2" + std::string(252, '0');
  const Outcome longItem = runWith(folder, lineWith(1, longEr));
  EXPECT_TRUE(endedSettled(longItem.run, longItem.screen));
  EXPECT_TRUE(shows(longItem.screen, {{5, 4, "   Er :      2.20 "},
                                      {6, 4, "   h  :      1.60 mm  "},
                                      {15, 4, "   X2 :     -7.00 ohm"}}));
  EXPECT_EQ(longItem.saved, "2.2,1.6,30,1,3,8,10,144,0,-7,0,\"\"\r\n");

  // A kind of 300 characters keeps its first 255; it is no kind, and it is saved as read.
  const std::string kind(300, 'c');
  const Outcome longKind = runWith(folder, lineWith(12, "\"" + kind + "\""));
  EXPECT_TRUE(endedSettled(longKind.run, longKind.screen));
  EXPECT_TRUE(
      shows(longKind.screen, {{13, 4, " "}, {14, 4, " "}, {15, 4, "   X2 :     -7.00 ohm"}}));
  EXPECT_EQ(longKind.saved, lineWith(12, "\"" + kind.substr(0, 255) + "\""));
  EXPECT_TRUE(savedFileReadsBack(folder));
}

TEST(SettingsFaults, KindWithAQuoteIsSavedSoThatItReadsBackAsNoKind) {
  // Unquoted, the kind runs to the line end, quote and all; written back between quotes, that
  // quote would end it after the c and make it the kind c.
  StravFolder folder;
  const Outcome quoted = runWith(folder, lineWith(12, "c\"x"));
  EXPECT_EQ(quoted.run.status, 0) << quoted.run.err;
  EXPECT_EQ(quoted.saved, lineWith(12, "\"c'x\""));
  EXPECT_TRUE(savedFileReadsBack(folder));
}

TEST(SettingsFaults, SectionCountsAtTheEdgesOfTheirRange) {
  StravFolder folder;
  // No section: the division by zero of the first pass takes the recovery path; the termination
  // read from the file stays.
  const Outcome none = runWith(folder, lineWith(6, "0"));
  EXPECT_TRUE(endedSettled(none.run, none.screen));
  EXPECT_TRUE(shows(none.screen, kDefaultInputs));
  EXPECT_TRUE(shows(none.screen, {{15, 4, "   X2 :     -7.00 ohm"}}));
  EXPECT_EQ(none.saved, lineWith(6, "8"));

  // A negative count walks no section: end 1 sees the termination itself.
  const Outcome negative = runWith(folder, lineWith(6, "-3"));
  EXPECT_TRUE(endedSettled(negative.run, negative.screen));
  EXPECT_TRUE(
      shows(negative.screen, {{11, 30, "   n  :        -3 "}, {24, 7, "X1 :      -7.0 ohm"}}));
  EXPECT_EQ(negative.saved, lineWith(6, "-3"));

  // The lowest count: the width step's n - 1 lies outside the 16-bit range, an overflow that
  // takes the recovery path.
  const Outcome lowest = runWith(folder, lineWith(6, "-32768"));
  EXPECT_TRUE(endedSettled(lowest.run, lowest.screen));
  EXPECT_TRUE(shows(lowest.screen, kDefaultInputs));
  EXPECT_EQ(lowest.saved, lineWith(6, "8"));

  // The most sections there can be: a long walk, still normal results, in both modes (an open
  // end, so that the search converges).
  const std::string openEnd = lineWith({{6, "32767"}, {10, "0"}, {12, "\"c\""}});
  const Outcome most = runWith(folder, openEnd, "<Enter><Tab>");
  EXPECT_TRUE(shows(most.screen, {{11, 30, "   n  :      %32767 "}, {22, 4, "*      "}}))
      << most.screen;
  const Outcome back = runWith(folder, openEnd, "<Enter><Tab><Tab>");
  EXPECT_TRUE(endedSettled(back.run, back.screen));
  EXPECT_TRUE(shows(back.screen, {{11, 30, "   n  :      %32767 "}}));
  EXPECT_EQ(back.saved.substr(0, 21), "4.5,1.6,30,1,3,32767,");
}

TEST(SettingsFaults, ZeroHeightThicknessAndFrequencyTakeTheirGuardValues) {
  // The guards replace a zero in the inputs themselves, so the exit saves the guard value.
  struct Case {
    int item;
    const char* guard;
  };
  for (const Case& c : {Case{2, ".0001"}, Case{3, ".0001"}, Case{8, ".0001"}}) {
    StravFolder folder;
    const Outcome zero = runWith(folder, lineWith(c.item, "0"));
    EXPECT_TRUE(endedSettled(zero.run, zero.screen)) << "item " << c.item;
    EXPECT_EQ(zero.saved, lineWith(c.item, c.guard)) << "item " << c.item;
  }
}

TEST(SettingsFaults, InputsOutsideTheModelsDomainSettle) {
  // Zero and negative widths, negative heights and thicknesses, permittivities below 1: the model
  // computes what it can, and an arithmetic fault takes the recovery path.
  const struct {
    int item;
    const char* value;
  } cases[] = {{2, "-1.6"}, {3, "-30"}, {4, "0"}, {5, "0"},  {4, "-1"},
               {5, "-3"},   {1, ".5"},  {1, "0"}, {1, "-3"}, {1, "1"}};
  for (const auto& c : cases) {
    StravFolder folder;
    const Outcome outcome = runWith(folder, lineWith(c.item, c.value), "<Enter><Tab><Tab>c<Enter>");
    EXPECT_TRUE(endedSettled(outcome.run, outcome.screen)) << "item " << c.item << " = " << c.value;
    EXPECT_TRUE(savedFileReadsBack(folder)) << "item " << c.item << " = " << c.value;
  }
}

}  // namespace
}  // namespace strav::reliability
