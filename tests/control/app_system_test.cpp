// The whole run on the system's own services: the real settings file in a temporary working
// folder, the real evaluation passes on the console.

#include <gtest/gtest.h>

#include <string>

#include "control/app.h"
#include "recording_services.h"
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

TEST_F(AppSystemTest, AFaultInResonanceModeLeavesTheDefaultFrequencyThatIsShown) {
  // Er = -3 typed in resonance mode makes the model take a root of a negative number. The
  // recovery's own search then runs from 144 MHz and ends with f at 144 MHz, as the f field
  // shows, not at the 500 MHz saved when the mode was entered.
  EXPECT_EQ(run("f500\r\te-3\r" + kF7), 0);
  EXPECT_EQ(cellText(console, 9, 30, 21), "   f  :    144.00 MHz");
  EXPECT_EQ(TempWorkingFolder::settingsBytes(), "4.5,1.6,30,1,3,8,10,144,0,0,0,\"\"\r\n");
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
