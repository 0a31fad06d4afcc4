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

namespace strav::terminal {
namespace {

TEST(CellGlyphs, FollowTheLocaleAndTheTerminal) {
  EXPECT_EQ(cellGlyphsFor(true, "tmux-direct"), CellGlyphs::kBraille);
  EXPECT_EQ(cellGlyphsFor(true, "xterm-256color"), CellGlyphs::kBraille);
  EXPECT_EQ(cellGlyphsFor(true, ""), CellGlyphs::kBraille);
  EXPECT_EQ(cellGlyphsFor(true, "linux"), CellGlyphs::kQuarterBlocks);  // no Braille in its fonts
  EXPECT_EQ(cellGlyphsFor(true, "linux-16color"), CellGlyphs::kQuarterBlocks);
  EXPECT_EQ(cellGlyphsFor(false, "tmux-direct"), CellGlyphs::kAscii);
  EXPECT_EQ(cellGlyphsFor(false, "linux"), CellGlyphs::kAscii);
}

TEST(CellGlyphs, BrailleDotsGoDownTheColumnsThenAcrossTheBottomRow) {
  const auto dot = [](int row, int column) { return 1u << (2 * row + column); };
  EXPECT_EQ(brailleGlyph(0), U'\u2800');
  EXPECT_EQ(brailleGlyph(dot(0, 0)), U'\u2801');
  EXPECT_EQ(brailleGlyph(dot(2, 0)), U'\u2804');
  EXPECT_EQ(brailleGlyph(dot(0, 1)), U'\u2808');
  EXPECT_EQ(brailleGlyph(dot(2, 1)), U'\u2820');
  EXPECT_EQ(brailleGlyph(dot(3, 0)), U'\u2840');
  EXPECT_EQ(brailleGlyph(dot(3, 1)), U'\u2880');
  EXPECT_EQ(brailleGlyph(dot(2, 0) | dot(2, 1) | dot(3, 0) | dot(3, 1)), U'\u28E4');  // lower half
  EXPECT_EQ(brailleGlyph(0xFF), U'\u28FF');
}

TEST(CellGlyphs, CodePageGlyphsAsTheirNearestAscii) {
  struct Case {
    int code;
    char ascii;
  };
  const Case cases[] = {
      {'A', 'A'}, {'~', '~'}, {' ', ' '}, {0, ' '},   {21, 'S'},  {176, '#'}, {178, '#'},
      {219, '#'}, {179, '|'}, {186, '|'}, {196, '-'}, {205, '='}, {218, '+'}, {197, '+'},
      {188, '+'}, {130, 'e'}, {142, 'A'}, {230, 'u'}, {241, '+'}, {248, 'o'}, {255, ' '},
      {127, '^'}, {24, '^'},  {26, '>'},  {168, '?'}, {174, '<'}, {175, '>'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(c.code)), c.ascii) << "code " << c.code;
  for (int code = 0; code < 256; ++code) {
    const char ascii = cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 32 && ascii <= 126) << "code " << code << " gives " << int{ascii};
  }
}

// A picture as the strip picture draws one: a grey field (7) over several cells with dark grey
// dots (8) in it, a blue bar (1) across it.
class PartsPictureTest : public ::testing::Test {
 protected:
  PartsPictureTest() {
    box(0, 0, 20 * kCellWidth - 1, 6 * kCellHeight - 1, 7);  // the field: 20x6 cells
    for (int x = 3; x < 20 * kCellWidth; x += 9) {
      for (int y = 2; y < 6 * kCellHeight; y += 9) box(x, y, x, y, 8);
    }
  }
  void box(int x1, int y1, int x2, int y2, std::uint8_t attribute) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        page_.pixels[static_cast<std::size_t>(y * kPageWidth + x)] = attribute;
        page_.cells[static_cast<std::size_t>((y / kCellHeight) * kTextColumns + x / kCellWidth)]
            .graphics = true;
      }
    }
  }
  CellPicture braille(int row, int column) {
    const auto all = pagePicture(page_, CellGlyphs::kBraille);
    EXPECT_EQ(all[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)],
              cellPicture(page_, row, column, CellGlyphs::kBraille));
    return all[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
  }
  Page page_;
};

TEST_F(PartsPictureTest, BrailleShowsTheInkAsDotsOnThePicturesGround) {
  // A bar from the middle of row 2 to the middle of row 4, from column 3 up to half of column 9.
  box(2 * kCellWidth, kCellHeight + 8, 8 * kCellWidth + 1, 3 * kCellHeight + 7, 1);
  EXPECT_EQ(braille(2, 3), (CellPicture{U'\u28E4', 1, 7}));  // the lower half
  // Wholly blue, still dots on the grey: a bar of dots does not turn solid where it is wide.
  EXPECT_EQ(braille(3, 3), (CellPicture{U'\u28FF', 1, 7}));
  EXPECT_EQ(braille(4, 3), (CellPicture{U'\u281B', 1, 7}));  // the upper half
  // The bar's end cuts the left dots' pixel columns in half: they still show its full height.
  EXPECT_EQ(braille(3, 9), (CellPicture{U'\u2847', 1, 7}));
  EXPECT_EQ(braille(2, 9), (CellPicture{U'\u2844', 1, 7}));
  // The field's lone dots of the grid show nothing.
  const CellPicture field = braille(5, 12);
  EXPECT_EQ(field.glyph, U'\u2800');
  EXPECT_EQ(field.background, 7);
  // Text beside the picture stays text.
  page_.cells[static_cast<std::size_t>(29 * kTextColumns + 79)] = {'Q', 14, false};
  EXPECT_EQ(braille(30, 80), (CellPicture{U'Q', 14, 0}));
}

TEST_F(PartsPictureTest, BrailleDotsFollowAnEdgeToTheNearestDot) {
  // Each column of cells 3 to 10 holds a bar one pixel row deeper than the one before it, growing
  // down from the top of row 3: 1 to 8 pixels. A dot (4 pixels high) shows from 2 pixels on: the
  // top row of dots from 2, the second from 6.
  const char32_t expected[] = {U'\u2800', U'\u2809', U'\u2809', U'\u2809',
                               U'\u2809', U'\u281B', U'\u281B', U'\u281B'};
  for (int i = 0; i < 8; ++i) {
    const int left = (2 + i) * kCellWidth;
    box(left, 2 * kCellHeight, left + kCellWidth - 1, 2 * kCellHeight + i, 1);
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(braille(3, 3 + i).glyph, expected[i]) << "bar of " << i + 1 << " pixels";
  }
}

TEST_F(PartsPictureTest, AsciiShowsQuartersAndTextInAscii) {
  box(2 * kCellWidth, kCellHeight + 8, 8 * kCellWidth + 3, 3 * kCellHeight + 7, 1);
  const auto ascii = [&](int row, int column) {
    return cellPicture(page_, row, column, CellGlyphs::kAscii);
  };
  EXPECT_EQ(ascii(2, 3), (CellPicture{U'_', 1, 7}));
  EXPECT_EQ(ascii(3, 3), (CellPicture{U'#', 1, 7}));
  EXPECT_EQ(ascii(4, 3), (CellPicture{U'"', 1, 7}));
  EXPECT_EQ(ascii(3, 9), (CellPicture{U'[', 1, 7}));
  EXPECT_EQ(ascii(5, 12), (CellPicture{U' ', 7, 7}));
  page_.cells[static_cast<std::size_t>(29 * kTextColumns + 79)] = {196, 14, false};
  page_.cells[static_cast<std::size_t>(29 * kTextColumns + 78)] = {21, 14, false};
  EXPECT_EQ(ascii(30, 80), (CellPicture{U'-', 14, 0}));
  EXPECT_EQ(ascii(30, 79), (CellPicture{U'S', 14, 0}));
  const char32_t shapes[16] = {U' ', U'\'', U'`', U'"', U',', U'[', U'/', U'F',
                               U'.', U'\\', U']', U'7', U'_', U'L', U'J', U'#'};
  for (unsigned mask = 0; mask < 16; ++mask) EXPECT_EQ(asciiQuadrantGlyph(mask), shapes[mask]);
}

}  // namespace
}  // namespace strav::terminal
