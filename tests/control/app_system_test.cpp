// The whole run as the program makes it: the real settings file in a temporary working
// folder, the real evaluation passes on the console.

#include <gtest/gtest.h>

#include <string>

#include "control/app.h"
#include "memory_settings.h"
#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"
#include "temp_folder.h"

namespace strav {
namespace {

class AppSystemTest : public ::testing::Test {
 protected:
  int run(const std::string& keys) {
    frontend.typeText(keys);
    return runStrav(console);
  }

  TempWorkingFolder folder;
  HeadlessFrontend frontend;
  Console console{frontend};
};

const std::string kF7 = std::string("\0A", 2);

TEST_F(AppSystemTest, ASectionCountOfZeroFromTheFileFaultsAndTheDefaultsTakeOver) {
  TempWorkingFolder::writeSettings("4.5,1.6,30,1,3,0,10,144,0,0,0,\"\"\r\n");
  EXPECT_EQ(run(kF7), 0);
  EXPECT_EQ(TempWorkingFolder::settingsBytes(), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");
  EXPECT_EQ(cellText(console, 3, 26, 22), std::string(22, ' '));
}

TEST_F(AppSystemTest, ATerminationThatOverflowsAtEveryConversionIsShownNotRepeated) {
  // A capacitance of 1e-37 pF gives a reactance beyond the single range: the conversion faults,
  // and again in the recovery's redraw, which keeps the termination.
  EXPECT_EQ(run("oc1e-37\r"), 0);
  EXPECT_EQ(cellText(console, 3, 26, 8), "Overflow");
  EXPECT_EQ(cellColour(console, 3, 26), 14);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(cellText(console, 11, 43, 4), "   8");  // the defaults are on the screen

  // A run in which the user then chooses a sound termination goes on to its exit.
  EXPECT_EQ(run("oc1e-37\roc5\r" + kF7), 0);
  EXPECT_EQ(TempWorkingFolder::settingsBytes().substr(0, 31), "4.5,1.6,30,1,3,8,10,144,5,-221.");
  EXPECT_NE(TempWorkingFolder::settingsBytes().find(",\"c\"\r\n"), std::string::npos);
}

TEST_F(AppSystemTest, AFaultInResonanceModeGivesBackTheRecordOfTheSearchBeforeIt) {
  // Er = -3 typed in resonance mode makes the model take a root of a negative number. The record
  // before the edit comes back, and its search runs again: f stays the 500 MHz saved when the
  // mode was entered, as the f field shows.
  EXPECT_EQ(run("f500\r\te-3\r"), 0);
  EXPECT_EQ(cellText(console, 3, 26, 21), "Illegal function call");
  EXPECT_EQ(cellText(console, 5, 4, 18), "   Er :      4.50 ");
  EXPECT_EQ(cellText(console, 9, 30, 21), "   f  :    500.00 MHz");
  EXPECT_EQ(run("f500\r\te-3\r" + kF7), 0);
  EXPECT_EQ(TempWorkingFolder::settingsBytes(), "4.5,1.6,30,1,3,8,10,500,0,0,0,\"\"\r\n");
}

/// The user's own values, as a settings file holds them.
const std::string kUserFile = "2.2,.8,35,1.5,2.5,4,20,433,5,0,0,\"c\"\r\n";

TEST_F(AppSystemTest, OneSlipGivesBackTheInputsBeforeItsCommandAndSaysWhy) {
  struct Slip {
    const char* name;
    std::string keys;
    std::string message;
    std::string file = kUserFile;
  };
  const std::string illegal = "Illegal function call";
  const Slip slips[] = {
      {"an empty w1", "1\r", illegal},
      {"w1 = 0", "10\r", illegal},
      {"a negative w1", "1-1\r", illegal},
      {"an empty w2", "2\r", illegal},
      {"a negative w2", "2-3\r", illegal},
      {"a negative Er", "e-3\r", illegal},
      {"a negative h", "h-1\r", illegal},
      {"a negative t", "t-5\r", illegal},
      {"t = 1e30", "t1e30\r", illegal},
      {"a termination of 1e-45 pF", "oc1e-45\r", "Overflow"},
      {"an arrow past the single range", std::string(38, 'H') + "M", "Overflow",
       "2.2,.8,35,1.5,2.5,4,3E+38,433,5,0,0,\"c\"\r\n"},
      // A millihenry at end 2 of a stub of 1 um: the search divides by zero.
      {"Tab into a search that faults", "\t", "Division by zero",
       "10,.1,30,3,3,8,.001,10000,0,0,1000000,\"l\"\r\n"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.name);
    // The same run without the slip: its page and its save.
    TempWorkingFolder::writeSettings(slip.file);
    HeadlessFrontend plainFrontend;
    Console plain(plainFrontend);
    plainFrontend.typeText("H" + kF7);
    EXPECT_EQ(runStrav(plain), 0);
    const std::string plainSave = TempWorkingFolder::settingsBytes();

    // The slip: the inputs and the termination before it, and its message until the next key.
    TempWorkingFolder::writeSettings(slip.file);
    HeadlessFrontend slipFrontend;
    Console slipped(slipFrontend);
    slipFrontend.typeText(slip.keys);
    EXPECT_EQ(runStrav(slipped), 0);
    EXPECT_EQ(cellText(slipped, 3, 26, static_cast<int>(slip.message.size())), slip.message);
    EXPECT_EQ(cellColour(slipped, 3, 26), 14);
    EXPECT_EQ(slipped.colour(), 7);

    // The next key clears the message: the page is the one without the slip, pixel for pixel.
    TempWorkingFolder::writeSettings(slip.file);
    HeadlessFrontend onFrontend;
    Console goneOn(onFrontend);
    onFrontend.typeText(slip.keys + "H" + kF7);
    EXPECT_EQ(runStrav(goneOn), 0);
    EXPECT_TRUE(goneOn.page().pixels == plain.page().pixels) << "the page differs";
    EXPECT_EQ(TempWorkingFolder::settingsBytes(), plainSave);
  }
}

TEST_F(AppSystemTest, AFrequencyTypedInResonanceModeStartsTheSearchAndTheFieldShowsFBack) {
  // An open end with fringing, then resonance mode: the search from 1000 MHz ends with f back
  // at the 144 MHz saved on entry, and the f field says so.
  EXPECT_EQ(run("oc0\rc\tf1000\r"), 0);
  EXPECT_EQ(cellText(console, 22, 4, 21), "*         3427.61 MHz");
  EXPECT_EQ(cellText(console, 9, 30, 21), "   f  :    144.00 MHz");
}

}  // namespace
}  // namespace strav
