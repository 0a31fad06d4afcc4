#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen_map.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"
#include "tests/console/page_text.h"

namespace strav {
namespace {

const std::string kBlankRow(kTextColumns, ' ');

class MainScreenTest : public ::testing::Test {
 protected:
  MainScreenTest() : console(frontend) {
    console.setScreenMode();
    setDefaultInputs(state);
  }

  const Page& page() const { return console.page(); }

  HeadlessFrontend frontend;
  Console console;
  StubState state;
};

TEST_F(MainScreenTest, FrameHoldsTitleRuleAndLegendInPlace) {
  drawFrame(console);

  const std::string shade(1, '\xB0');
  std::string titleRow;
  for (int column = 1; column <= 34; ++column) titleRow += shade;
  titleRow += " S T R A V ";
  for (int column = 46; column <= 80; ++column) titleRow += shade;
  EXPECT_EQ(rowText(page(), 1), titleRow);
  EXPECT_TRUE(cellsInAttribute(page(), 1, 1, 34, 14));
  EXPECT_TRUE(cellsInAttribute(page(), 1, 35, 11, 3));

  EXPECT_EQ(rowText(page(), 29), std::string(kTextColumns, '_'));
  EXPECT_TRUE(cellsInAttribute(page(), 29, 1, 80, 14));
  EXPECT_EQ(rowText(page(), 30),
            "    < F1 > info   < F2 > shows keys                   < F7 > exit       QIRVO   ");
  EXPECT_TRUE(cellsInAttribute(page(), 30, 1, 77, 3));

  EXPECT_EQ(cellText(page(), 3, 1, 20), "   Input values:    ");
  EXPECT_EQ(cellText(page(), 18, 1, 12), "   Results: ");
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(console.windowTop(), 1);
  EXPECT_EQ(console.windowBottom(), 28);
}

TEST_F(MainScreenTest, RedrawPrintsEveryInputFieldWithItsTemplate) {
  state.fringingOn = false;
  drawMainScreen(console, state);

  struct Expected {
    int row, column;
    std::string text;
  };
  const Expected fields[] = {
      {5, 4, "   Er :      4.50 "},
      {6, 4, "   h  :      1.60 mm  "},
      {7, 4, "   t  :        30 um    "},
      {9, 4, "   w1 :      1.00 mm  "},
      {9, 30, "   f  :    144.00 MHz"},
      {10, 4, "   w2 :      3.00 mm  "},
      {11, 4, "   l  :     10.00 mm  "},
      {11, 30, "   n  :         8 "},
      {13, 52, "off"},
  };
  for (const Expected& field : fields) {
    const int length = static_cast<int>(field.text.size());
    EXPECT_EQ(cellText(page(), field.row, field.column, length), field.text)
        << "at (" << field.row << "," << field.column << ")";
    EXPECT_TRUE(cellsInAttribute(page(), field.row, field.column, length, 7))
        << "at (" << field.row << "," << field.column << ")";
  }
  // Every number of the input area ends in column 20 or 46.
  EXPECT_EQ(page().cell(11, 20).character, '0');
  EXPECT_EQ(page().cell(11, 46).character, '8');
  EXPECT_EQ(page().cell(9, 46).character, '0');

  for (int row : {13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27}) {
    EXPECT_EQ(cellText(page(), row, 1, 51), std::string(51, ' ')) << "row " << row;
  }
  EXPECT_EQ(console.colour(), 7);
}

TEST_F(MainScreenTest, FringingFlagOnIsHighlighted) {
  state.fringingOn = true;
  drawMainScreen(console, state);
  EXPECT_EQ(cellText(page(), 13, 52, 3), "on ");
  EXPECT_TRUE(cellsInAttribute(page(), 13, 52, 3, 14));
  EXPECT_EQ(console.colour(), 7);
}

TEST_F(MainScreenTest, RedrawSetsThePaletteAndClearsWhatWasThere) {
  console.positionCursor(22, 4);
  console.printText("left over from before");
  console.setViewport(349, 282, 637, 460, 7, 15);
  drawMainScreen(console, state);

  EXPECT_EQ(page().palette[0], (Rgb6{0, 0, 40}));
  EXPECT_EQ(page().palette[3], (Rgb6{0, 50, 40}));
  EXPECT_EQ(page().palette[7], (Rgb6{42, 42, 42}));
  EXPECT_EQ(page().palette[14], (Rgb6{50, 50, 0}));
  EXPECT_EQ(rowText(page(), 22), kBlankRow);
  // The picture's field is gone too, border and all.
  EXPECT_EQ(page().pixel(400, 300), 0);
  EXPECT_EQ(page().pixel(348, 281), 0);
}

}  // namespace
}  // namespace strav
