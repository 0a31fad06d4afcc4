#include <gtest/gtest.h>

#include "frontends/terminal/cell_picture.h"
#include "frontends/terminal/terminal_colours.h"

namespace strav::terminal {
namespace {

TEST(TerminalColours, DepthFollowsWhatTheTerminalReports) {
  EXPECT_EQ(colourDepth(0x1000000, true), ColourDepth::kDirect);
  EXPECT_EQ(colourDepth(0x1000000, false), ColourDepth::k256);
  EXPECT_EQ(colourDepth(256, true), ColourDepth::k256);
  EXPECT_EQ(colourDepth(16, false), ColourDepth::k16);
  EXPECT_EQ(colourDepth(8, false), ColourDepth::k8);
  EXPECT_EQ(colourDepth(-1, false), ColourDepth::kNone);
}

TEST(TerminalColours, PaletteColoursAsTheNearestTheTerminalOffers) {
  struct Case {
    Rgb6 colour;
    ColourDepth depth;
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 42}, ColourDepth::kDirect, 0x0000AA},
      {{63, 63, 21}, ColourDepth::kDirect, 0xFFFF55},
      {{42, 21, 0}, ColourDepth::kDirect, 0xAA5500},
      {{0, 0, 0}, ColourDepth::k256, 16},  // the cube's black, not the themable 0
      {{63, 63, 63}, ColourDepth::k256, 231},
      {{42, 42, 42}, ColourDepth::k256, 248},  // grey 168 lies nearer than the cube's 175
      {{21, 21, 21}, ColourDepth::k256, 240},
      {{0, 0, 42}, ColourDepth::k256, 19},
      {{63, 21, 21}, ColourDepth::k256, 203},
      {{0, 0, 42}, ColourDepth::k16, 4},
      {{63, 63, 21}, ColourDepth::k8, 3},
      {{63, 63, 21}, ColourDepth::kNone, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalColour(c.colour, c.depth), c.expected)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue} << " depth "
        << static_cast<int>(c.depth);
  }
}

class CellPictureTest : public ::testing::Test {
 protected:
  Cell& cell(int row, int column) {
    return page_.cells[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
  }
  /// Fills pixels of the cell (row, column), relative to its top-left corner, both ends included.
  void fill(int row, int column, int x1, int y1, int x2, int y2, std::uint8_t attribute) {
    cell(row, column).graphics = true;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const int px = (column - 1) * kCellWidth + x, py = (row - 1) * kCellHeight + y;
        page_.pixels[static_cast<std::size_t>(py * kPageWidth + px)] = attribute;
      }
    }
  }
  Page page_;
};

TEST_F(CellPictureTest, TextCellsShowTheirCharacterOnAttributeZero) {
  cell(3, 26) = {'A', 14, false};
  cell(1, 1) = {21, 7, false};
  cell(30, 80) = {176, 3, false};
  EXPECT_EQ(cellPicture(page_, 3, 26), (CellPicture{U'A', 14, 0}));
  EXPECT_EQ(cellPicture(page_, 1, 1), (CellPicture{U'\u00A7', 7, 0}));
  EXPECT_EQ(cellPicture(page_, 30, 80), (CellPicture{U'\u2591', 3, 0}));
  EXPECT_EQ(cellPicture(page_, 2, 2), (CellPicture{U' ', 0, 0}));
}

TEST_F(CellPictureTest, GraphicsCellsShowTheirPixelsInQuarters) {
  fill(20, 50, 0, 0, 7, 15, 3);  // all one colour
  EXPECT_EQ(cellPicture(page_, 20, 50), (CellPicture{U'\u2588', 3, 3}));

  fill(20, 51, 0, 0, 7, 15, 1);
  fill(20, 51, 0, 0, 3, 15, 4);  // the left half
  EXPECT_EQ(cellPicture(page_, 20, 51), (CellPicture{U'\u258C', 4, 1}));

  fill(20, 52, 0, 0, 7, 15, 1);
  fill(20, 52, 0, 0, 7, 0, 15);  // a line one pixel high along the top
  EXPECT_EQ(cellPicture(page_, 20, 52), (CellPicture{U'\u2580', 15, 1}));

  fill(20, 53, 0, 0, 7, 15, 1);
  fill(20, 53, 7, 0, 7, 15, 15);  // a line one pixel wide down the right edge
  EXPECT_EQ(cellPicture(page_, 20, 53), (CellPicture{U'\u2590', 15, 1}));

  fill(20, 54, 0, 0, 7, 15, 1);
  fill(20, 54, 2, 3, 2, 3, 15);  // a lone dot of the grid is not worth a quarter
  EXPECT_EQ(cellPicture(page_, 20, 54), (CellPicture{U'\u2588', 1, 1}));

  fill(20, 55, 0, 0, 7, 15, 1);
  fill(20, 55, 4, 8, 7, 15, 12);  // the lower right quarter
  EXPECT_EQ(cellPicture(page_, 20, 55), (CellPicture{U'\u2597', 12, 1}));
}

}  // namespace
}  // namespace strav::terminal
