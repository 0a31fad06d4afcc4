#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

/// The characters of one text row, trailing blanks removed.
std::string rowText(const Console& console, int row) {
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column)
    text += static_cast<char>(console.page().cell(row, column).character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// The 16 pixel rows of one cell: '#' where the pixel holds `attribute`, '.' where it holds 0,
/// '?' for anything else.
std::vector<std::string> cellPixels(const Console& console, int row, int column, int attribute) {
  std::vector<std::string> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string line;
    for (int x = 0; x < kCellWidth; ++x) {
      const int value =
          console.page().pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
      line += value == attribute ? '#' : value == 0 ? '.' : '?';
    }
    rows.push_back(line);
  }
  return rows;
}

bool rowPixelsAll(const Console& console, int row, int attribute) {
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (console.page().pixel(x, y) != attribute) return false;
  return true;
}

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { console.setScreenMode(); }

  /// Writes "row N" on each row from `first` to `last`.
  void labelRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
      console.positionCursor(row, 1);
      console.printText("row " + std::to_string(row), false);
    }
  }

  HeadlessFrontend frontend;
  Console console{frontend};
};

TEST_F(ConsoleTest, ScreenModeResetsPageStateAndPalette) {
  console.setColour(3);
  console.setTextWindow(5, 10);
  console.setViewport(10, 10, 20, 20, 4, 5);
  console.setWorldWindow(0, 0, 1, 1);
  console.setPaletteEntry(7, 63);
  console.printText("x");

  console.setScreenMode();

  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.colour(), 15);
  EXPECT_EQ(console.windowTop(), 1);
  EXPECT_EQ(console.windowBottom(), 29);
  for (int row = 1; row <= kTextRows; ++row) EXPECT_TRUE(rowPixelsAll(console, row, 0)) << row;
  const Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int attribute = 0; attribute < 16; ++attribute)
    EXPECT_EQ(console.page().palette[attribute], expected[attribute]) << attribute;
  // No viewport any more: pixel coordinates are page coordinates again.
  console.plotPoint(0, 0, 9);
  EXPECT_EQ(console.page().pixel(0, 0), 9);
}

TEST_F(ConsoleTest, LineEndOnWindowBottomScrollsOnlyTheWindowRows) {
  labelRows(1, 30);
  console.setTextWindow(1, 28);
  console.positionCursor(28, 7);
  console.printText("last", true);

  EXPECT_EQ(rowText(console, 1), "row 2");
  EXPECT_EQ(rowText(console, 27), "row 28last");
  EXPECT_EQ(rowText(console, 28), "");
  EXPECT_TRUE(rowPixelsAll(console, 28, 0));
  EXPECT_EQ(rowText(console, 29), "row 29");
  EXPECT_EQ(rowText(console, 30), "row 30");
  EXPECT_EQ(console.cursorRow(), 28);
  EXPECT_EQ(console.cursorColumn(), 1);
  // The pixels moved with the cells: row 1 shows the glyph of the "2" that stood on row 2.
  EXPECT_EQ(cellPixels(console, 1, 5, 15), cellPixels(console, 29, 5, 15));
}

TEST_F(ConsoleTest, LineEndOnRow30OutsideTheWindowScrollsTheWindowOnce) {
  labelRows(1, 30);
  console.positionCursor(30, 1);
  console.printText("legend", true);

  EXPECT_EQ(rowText(console, 1), "row 2");
  EXPECT_EQ(rowText(console, 28), "row 29");
  EXPECT_EQ(rowText(console, 29), "");
  EXPECT_EQ(rowText(console, 30), "legend");
  EXPECT_EQ(console.cursorRow(), 29);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, TextReachingColumn80EndsTheLineOnce) {
  const std::string full(79, 'a');
  console.positionCursor(3, 2);
  console.printText(full, false);
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 81);
  console.lineEnd();
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(rowText(console, 4), "");
}

TEST_F(ConsoleTest, TextLongerThanTheRowContinuesOnTheNextRow) {
  console.positionCursor(29, 76);
  console.printText("abcdefgh", false);
  // Row 29 is the window's bottom: the wrap scrolls, and the text goes on in column 1.
  EXPECT_EQ(rowText(console, 28).substr(75), "abcde");
  EXPECT_EQ(rowText(console, 29), "fgh");
  EXPECT_EQ(console.cursorColumn(), 4);
}

TEST_F(ConsoleTest, ControlCodesActInsteadOfDrawing) {
  console.setTextWindow(2, 10);
  labelRows(2, 10);
  console.positionCursor(5, 3);
  console.printText("\a", false);
  EXPECT_EQ(frontend.beeps(), 1);
  console.printText("\tX", false);  // column 3: spaces to column 9
  EXPECT_EQ(rowText(console, 5), "ro      X");
  console.printText("\x1c\x1c\x1dY", false);  // right, right, left
  EXPECT_EQ(console.page().cell(5, 11).character, 'Y');
  console.printText("\x1e", false);  // up
  EXPECT_EQ(console.cursorRow(), 4);
  console.printText("\x1f\x1f", false);  // down, down
  EXPECT_EQ(console.cursorRow(), 6);
  console.printText("\x0b", false);  // home of the window
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.positionCursor(4, 5);
  console.printText("\r", false);
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.positionCursor(30, 1);
  console.printText("keep", false);
  console.printText("\f", false);  // clears the window rows only
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(rowText(console, row), "") << row;
  EXPECT_EQ(rowText(console, 30), "keep");
  EXPECT_EQ(console.cursorRow(), 2);
  // The section sign is drawn, not acted on.
  console.printText("\x15", false);
  EXPECT_EQ(console.page().cell(2, 1).character, 21);
}

TEST_F(ConsoleTest, EmptyTextWithLineEndOnlyEndsTheLine) {
  console.positionCursor(7, 12);
  console.printText("", true);
  EXPECT_EQ(console.cursorRow(), 8);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, CursorPositionsOutsideTheRulesAreFaultsThatChangeNothing) {
  console.setTextWindow(1, 28);
  console.positionCursor(5, 6);
  struct Case {
    int row, column;
    bool allowed;
  } cases[] = {{29, 1, false}, {30, 1, true}, {28, 80, true}, {1, 1, true},   {0, 1, false},
               {31, 1, false}, {5, 0, false}, {5, 81, false}, {30, 81, false}};
  for (const Case& c : cases) {
    console.positionCursor(5, 6);
    if (c.allowed) {
      console.positionCursor(c.row, c.column);
      EXPECT_EQ(console.cursorRow(), c.row);
      EXPECT_EQ(console.cursorColumn(), c.column);
    } else {
      EXPECT_THROW(console.positionCursor(c.row, c.column), Fault) << c.row << "," << c.column;
      EXPECT_EQ(console.cursorRow(), 5);
      EXPECT_EQ(console.cursorColumn(), 6);
    }
  }
}

TEST_F(ConsoleTest, TextWindowNeedsOrderedRowsOnTheGrid) {
  console.setTextWindow(4, 20);
  for (auto [top, bottom] :
       std::initializer_list<std::pair<int, int>>{{0, 10}, {5, 31}, {12, 11}, {-1, -1}}) {
    EXPECT_THROW(console.setTextWindow(top, bottom), Fault) << top << "," << bottom;
    EXPECT_EQ(console.windowTop(), 4);
    EXPECT_EQ(console.windowBottom(), 20);
  }
  console.positionCursor(10, 10);
  console.setTextWindow(30, 30);
  EXPECT_EQ(console.cursorRow(), 30);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, FaultyAttributesAndPaletteValuesChangeNothing) {
  EXPECT_THROW(console.setColour(16), Fault);
  EXPECT_THROW(console.setColour(-1), Fault);
  EXPECT_EQ(console.colour(), 15);
  EXPECT_THROW(console.plotPoint(1, 1, 16), Fault);
  EXPECT_THROW(console.fillBox(1, 1, 2, 2, -1), Fault);
  EXPECT_THROW(console.setViewport(10, 10, 20, 20, 16, 1), Fault);
  EXPECT_THROW(console.setViewport(10, 10, 20, 20, 1, 16), Fault);
  EXPECT_THROW(console.setWorldWindow(1, 0, 1, 5), Fault);
  EXPECT_THROW(console.setWorldWindow(0, 2, 1, 2), Fault);
  for (long value : {64L, 64L << 8, 64L << 16, 1L << 24, -2L, 0x40000000L}) {
    EXPECT_THROW(console.setPaletteEntry(3, value), Fault) << value;
    EXPECT_EQ(console.page().palette[3], (Rgb6{0, 42, 42}));
  }
  EXPECT_THROW(console.setPaletteEntry(16, 0), Fault);
  for (int row = 1; row <= kTextRows; ++row) EXPECT_TRUE(rowPixelsAll(console, row, 0)) << row;
}

TEST_F(ConsoleTest, PaletteValueCarriesRedGreenAndBlue) {
  console.setPaletteEntry(4, 2621440);
  EXPECT_EQ(console.page().palette[4], (Rgb6{0, 0, 40}));
  console.setPaletteEntry(4, 1 + 256 * 2 + 65536 * 3);
  EXPECT_EQ(console.page().palette[4], (Rgb6{1, 2, 3}));
  console.setPaletteEntry(4, -1);
  EXPECT_EQ(console.page().palette[4], (Rgb6{1, 2, 3}));
}

TEST_F(ConsoleTest, PaletteChangeOfAttribute0RecoloursEveryBackground) {
  console.positionCursor(2, 1);
  console.printText("A", false);
  const std::uint64_t before = console.page().version;
  console.setPaletteEntry(0, 42);
  EXPECT_NE(console.page().version, before);
  EXPECT_EQ(console.page().palette[0], (Rgb6{42, 0, 0}));
  // The cell background of the printed A and every cleared cell hold attribute 0, so all of them
  // show the new colour.
  const std::vector<std::string> glyph = cellPixels(console, 2, 1, 15);
  for (const std::string& line : glyph) EXPECT_EQ(line.find('?'), std::string::npos);
  EXPECT_EQ(glyph[0], "........");
  EXPECT_TRUE(rowPixelsAll(console, 1, 0));
  EXPECT_TRUE(rowPixelsAll(console, 30, 0));
}

TEST_F(ConsoleTest, GlyphsAreDrawnOpaqueInTheColourInForce) {
  console.fillBox(0, 0, 639, 479, 9);
  console.setColour(14);
  console.positionCursor(1, 1);
  console.printText(std::string{'\x15', '_', '\xb0'}, false);
  EXPECT_EQ(cellPixels(console, 1, 1, 14),
            (std::vector<std::string>{"........", ".#####..", "##...##.", ".##.....", "..###...",
                                      ".##.##..", "##...##.", "##...##.", ".##.##..", "..###...",
                                      "....##..", "##...##.", ".#####..", "........", "........",
                                      "........"}));
  std::vector<std::string> underscore(16, "........");
  underscore[13] = "########";
  EXPECT_EQ(cellPixels(console, 1, 2, 14), underscore);
  std::vector<std::string> shade;
  for (int y = 0; y < 8; ++y) {
    shade.push_back("...#...#");
    shade.push_back(".#...#..");
  }
  EXPECT_EQ(cellPixels(console, 1, 3, 14), shade);
  EXPECT_EQ(console.page().cell(1, 2), (Cell{'_', 14, false}));
  EXPECT_TRUE(console.page().cell(1, 4).graphics);
}

TEST_F(ConsoleTest, DefaultClearIsTheWholePageUntilAViewportIsSet) {
  labelRows(1, 30);
  console.setTextWindow(3, 20);
  console.positionCursor(10, 10);
  console.clearScreen(ClearArea::kDefault);
  for (int row = 1; row <= kTextRows; ++row) {
    EXPECT_EQ(rowText(console, row), "") << row;
    EXPECT_TRUE(rowPixelsAll(console, row, 0)) << row;
  }
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 1);

  labelRows(3, 20);
  console.setViewport(100, 50, 199, 149, 2, 4);
  console.positionCursor(12, 7);
  console.clearScreen(ClearArea::kDefault);
  EXPECT_EQ(console.page().pixel(100, 50), 0);
  EXPECT_EQ(console.page().pixel(199, 149), 0);
  EXPECT_EQ(console.page().pixel(99, 49), 4);  // the frame stays
  EXPECT_EQ(console.page().pixel(200, 150), 4);
  EXPECT_EQ(rowText(console, 3), "row 3");  // outside the viewport
  EXPECT_EQ(console.cursorRow(), 12);
  EXPECT_EQ(console.cursorColumn(), 7);

  console.clearScreen(ClearArea::kAll);
  EXPECT_EQ(console.page().pixel(99, 49), 0);
  EXPECT_EQ(rowText(console, 3), "");
  EXPECT_EQ(console.cursorRow(), 3);
}

TEST_F(ConsoleTest, ViewportIsFilledFramedAndClipsRelativeDrawing) {
  console.setViewport(349, 282, 637, 460, 1, 15);
  EXPECT_EQ(console.page().pixel(349, 282), 1);
  EXPECT_EQ(console.page().pixel(637, 460), 1);
  for (auto [x, y] :
       std::initializer_list<std::pair<int, int>>{{348, 281}, {638, 461}, {348, 400}, {500, 461}})
    EXPECT_EQ(console.page().pixel(x, y), 15) << x << "," << y;
  EXPECT_EQ(console.page().pixel(347, 281), 0);

  // Without a world window, coordinates are pixels from the viewport's top-left corner.
  console.plotPoint(0, 0, 12);
  EXPECT_EQ(console.page().pixel(349, 282), 12);
  console.plotPoint(-1, 0, 12);
  console.plotPoint(289, 0, 12);
  EXPECT_EQ(console.page().pixel(348, 282), 15);
  EXPECT_EQ(console.page().pixel(638, 282), 15);
  console.fillBox(280, 170, 400, 300, 13);  // reaches outside: clipped
  EXPECT_EQ(console.page().pixel(637, 460), 13);
  EXPECT_EQ(console.page().pixel(638, 460), 15);
  EXPECT_EQ(console.page().pixel(637, 461), 15);
  EXPECT_EQ(console.page().pixel(628, 451), 0x1);

  // Setting the viewport again erases the picture.
  console.setViewport(349, 282, 637, 460, 0, 15);
  EXPECT_EQ(console.page().pixel(637, 460), 0);
  EXPECT_EQ(console.page().pixel(349, 282), 0);
}

TEST_F(ConsoleTest, WorldWindowMapsOntoTheViewportWithYUpwards) {
  console.setViewport(349, 282, 637, 460, 0, 15);
  console.setWorldWindow(30, 10, -2, -10);  // corners in either order
  struct Case {
    double x, y;
    int pageX, pageY;
  } cases[] = {
      {-2, 10, 349, 282},  {30, -10, 637, 460}, {-2, -10, 349, 460}, {30, 10, 637, 282},
      {0, 0, 367, 371},    {1, 1, 376, 362},     // 9 pixels a unit across, 8.9 down
      {0.05, 0, 367, 371}, {0.06, 0, 368, 371},  // nearest pixel: 367.45 and 367.54
  };
  for (const Case& c : cases) {
    console.plotPoint(c.x, c.y, 10);
    EXPECT_EQ(console.page().pixel(c.pageX, c.pageY), 10) << c.x << "," << c.y;
  }
  console.plotPoint(31, 0, 11);  // outside: nothing
  console.plotPoint(0, 1e30, 11);
  for (int y = 281; y <= 461; ++y)
    for (int x = 348; x <= 638; ++x) ASSERT_NE(console.page().pixel(x, y), 11) << x << "," << y;

  console.fillBox(1, 1, 0, 0, 6);
  EXPECT_EQ(console.page().pixel(367, 371), 6);
  EXPECT_EQ(console.page().pixel(376, 362), 6);
  EXPECT_EQ(console.page().pixel(372, 366), 6);
  EXPECT_EQ(console.page().pixel(377, 366), 0);
}

TEST_F(ConsoleTest, PollKeyGivesExtendedKeysAsTwoCharacters) {
  frontend.type(Key::extended(scan::kF7));
  frontend.type(Key::character('A'));
  EXPECT_EQ(console.pollKey(), Key::extended(65));
  EXPECT_EQ(console.pollKey(), keyOf('A'));
  EXPECT_EQ(console.pollKey(), Key());
  EXPECT_EQ(frontend.presents(), 0);  // a poll never waits, so it shows nothing
}

TEST_F(ConsoleTest, WaitForKeyWaitsForANewPressAndLeavesBothKeysQueued) {
  frontend.type(Key::character('x'));
  frontend.type(Key::character('y'));
  EXPECT_EQ(console.waitForKey(), std::nullopt);  // the x is typed and waits in the queue
  // A key already queued does not end the wait; the y does, and stays queued behind the x.
  EXPECT_EQ(console.waitForKey(), std::nullopt);
  EXPECT_EQ(console.pollKey(), keyOf('x'));
  EXPECT_EQ(console.pollKey(), keyOf('y'));
  EXPECT_EQ(console.pollKey(), Key());
  EXPECT_EQ(console.waitForKey(), RunEnd::kInputEnded);
}

TEST_F(ConsoleTest, NextKeyShowsTheChangedPageOnceBeforeItWaits) {
  frontend.type(keyOf('a'));
  EXPECT_EQ(console.nextKey(), keyOf('a'));
  EXPECT_EQ(frontend.presents(), 0) << "a key was there at the poll: nothing to wait for";
  EXPECT_EQ(console.nextKey(), RunEnd::kInputEnded);
  EXPECT_EQ(frontend.presents(), 1);
  frontend.type(keyOf('b'));
  EXPECT_EQ(console.nextKey(), keyOf('b'));
  EXPECT_EQ(console.nextKey(), RunEnd::kInputEnded);
  EXPECT_EQ(frontend.presents(), 1) << "the page had not changed";
  console.printText("changed");
  EXPECT_EQ(console.nextKey(), RunEnd::kInputEnded);
  EXPECT_EQ(frontend.presents(), 2);
}

TEST_F(ConsoleTest, EveryReadGivesTheEndTheFrontEndReports) {
  frontend.endScriptWith(RunEnd::kCloseRequested);
  EXPECT_EQ(console.pollKey(), Key()) << "a poll never waits, so it never meets the end";
  EXPECT_EQ(console.nextKey(), RunEnd::kCloseRequested);
  EXPECT_EQ(console.waitForKey(), RunEnd::kCloseRequested);
}

}  // namespace
}  // namespace strav
