#include "screen/strip_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/fault.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

using namespace strip_field;

constexpr int kFrameColour = 15, kFieldColour = 7, kGridColour = 8, kStripColour = 1;

// The world window x -2..30, y -10..10 over the field's 289 x 179 pixels: 9 pixels per mm across,
// 8.9 down. The console rounds to the nearest pixel; a test that lands on a box edge allows one
// pixel either way, as the rounding there is the console's.
int pixelX(double x) {
  return static_cast<int>(std::lround(kLeft + (x - kWorldLeft) * 9.0));
}
int pixelY(double y) {
  return static_cast<int>(std::lround(kTop + (kWorldTop - y) * 8.9));
}

class StripPictureTest : public ::testing::Test {
 protected:
  StripPictureTest() { console.setScreenMode(); }

  std::uint8_t at(int x, int y) const { return console.page().pixel(x, y); }
  std::uint8_t atWorld(double x, double y) const { return at(pixelX(x), pixelY(y)); }

  /// Blue pixels in one pixel column of the field.
  int stripHeightAt(double x) const {
    int count = 0;
    for (int y = kTop; y <= kBottom; ++y) count += at(pixelX(x), y) == kStripColour;
    return count;
  }
  /// First and last pixel column of the field holding any blue.
  std::pair<int, int> stripColumns() const {
    int first = -1, last = -1;
    for (int x = kLeft; x <= kRight; ++x) {
      for (int y = kTop; y <= kBottom; ++y) {
        if (at(x, y) != kStripColour) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return {first, last};
  }
  int countInField(std::uint8_t attribute) const {
    int count = 0;
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = kLeft; x <= kRight; ++x) count += at(x, y) == attribute;
    return count;
  }

  /// The white frame is whole and nothing outside it was touched.
  void expectFrameAndNothingOutside() const {
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        const bool insideField = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
        const bool onFrame =
            !insideField && x >= kLeft - 1 && x <= kRight + 1 && y >= kTop - 1 && y <= kBottom + 1;
        if (onFrame) {
          ASSERT_EQ(at(x, y), kFrameColour) << "frame pixel " << x << "," << y;
        } else if (!insideField) {
          ASSERT_EQ(at(x, y), 0) << "outside pixel " << x << "," << y;
        }
      }
    }
  }

  HeadlessFrontend frontend;
  Console console{frontend};
};

TEST_F(StripPictureTest, DefaultStripIsEightSectionsGrowingFromOneToThreeMillimetres) {
  drawStripPicture(console, 1, 3, 8, 10);
  expectFrameAndNothingOutside();

  // Section i spans x 1.25 i .. 1.25 (i + 1) with full width 1 + 2 i / 7 mm.
  for (int i = 0; i < 8; ++i) {
    const double middle = 1.25 * i + 0.625;
    const double fullWidth = 1 + 2.0 * i / 7;
    EXPECT_NEAR(stripHeightAt(middle), fullWidth * 8.9, 2) << "section " << i;
    EXPECT_EQ(atWorld(middle, 0.45 * fullWidth), kStripColour) << "section " << i;
    EXPECT_EQ(atWorld(middle, -0.45 * fullWidth), kStripColour) << "section " << i;
  }
  const auto [first, last] = stripColumns();
  EXPECT_NEAR(first, pixelX(0), 1);
  EXPECT_NEAR(last, pixelX(10), 1);

  // Every grid point clear of the strip is a dark grey dot on the light grey field; the points
  // well inside it are covered. Points on the strip's right end (x = 10) may go either way.
  int uncoveredPoints = 0, pointsOnTheEnd = 0;
  for (int x = 0; x <= 30; ++x) {
    for (int y = -10; y <= 10; ++y) {
      const double halfWidth = x <= 10 ? 0.5 + std::min(std::floor(x / 1.25), 7.0) / 7 : -1;
      if (std::abs(y) > halfWidth + 0.2) {
        EXPECT_EQ(atWorld(x, y), kGridColour) << x << "," << y;
        EXPECT_EQ(at(pixelX(x) - 1, pixelY(y)), kFieldColour) << x << "," << y;
        ++uncoveredPoints;
      } else if (x == 10) {
        ++pointsOnTheEnd;
      } else if (std::abs(y) < halfWidth - 0.2) {
        EXPECT_EQ(atWorld(x, y), kStripColour) << x << "," << y;
      }
    }
  }
  EXPECT_GE(countInField(kGridColour), uncoveredPoints);
  EXPECT_LE(countInField(kGridColour), uncoveredPoints + pointsOnTheEnd);
  EXPECT_EQ(countInField(kFieldColour) + countInField(kGridColour) + countInField(kStripColour),
            (kRight - kLeft + 1) * (kBottom - kTop + 1));
}

TEST_F(StripPictureTest, OneSectionHasWidthW1WhateverW2Holds) {
  drawStripPicture(console, 2, 6, 1, 20);
  for (double x : {0.5, 10.0, 19.5}) EXPECT_NEAR(stripHeightAt(x), 2 * 8.9, 2) << x;
  const auto [first, last] = stripColumns();
  EXPECT_NEAR(first, pixelX(0), 1);
  EXPECT_NEAR(last, pixelX(20), 1);
}

TEST_F(StripPictureTest, TaperAndEqualWidthsStepAsSectionsSay) {
  struct Case {
    float w1, w2;
    std::int16_t n;
    double firstWidth, lastWidth;
  };
  for (const Case& c : {Case{4, 1, 4, 4, 1}, Case{2, 2, 5, 2, 2}, Case{-2, -2, 3, 2, 2}}) {
    console.setScreenMode();
    drawStripPicture(console, c.w1, c.w2, c.n, 20);
    const double length = 20.0 / c.n;
    EXPECT_NEAR(stripHeightAt(length / 2), c.firstWidth * 8.9, 2) << c.w1 << " " << c.w2;
    EXPECT_NEAR(stripHeightAt(20 - length / 2), c.lastWidth * 8.9, 2) << c.w1 << " " << c.w2;
    // Symmetric about the centre line.
    EXPECT_EQ(atWorld(length / 2, 0.4 * c.firstWidth), kStripColour);
    EXPECT_EQ(atWorld(length / 2, -0.4 * c.firstWidth), kStripColour);
  }
}

TEST_F(StripPictureTest, StripsBeyondTheWindowAreClippedToTheField) {
  struct Case {
    std::string name;
    float w1, w2;
    std::int16_t n;
    float l;
    int firstColumn, lastColumn, columnHeight;  // columnHeight at the first column + 5
  };
  const float huge = std::numeric_limits<float>::max();
  const Case cases[] = {
      {"longer than 30 mm", 1, 1, 2, 40, pixelX(0), kRight, 9},
      {"wider than 20 mm", 50, 50, 1, 5, pixelX(0), pixelX(5), kBottom - kTop + 1},
      {"negative length", 2, 2, 3, -5, kLeft, pixelX(0), 18},
      {"largest single values", huge, -huge, 4, huge, pixelX(0), kRight, kBottom - kTop + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.setScreenMode();
    drawStripPicture(console, c.w1, c.w2, c.n, c.l);
    expectFrameAndNothingOutside();
    const auto [first, last] = stripColumns();
    EXPECT_NEAR(first, c.firstColumn, 1);
    EXPECT_NEAR(last, c.lastColumn, 1);
    int height = 0;
    for (int y = kTop; y <= kBottom; ++y) height += at(c.firstColumn + 5, y) == kStripColour;
    EXPECT_NEAR(height, c.columnHeight, 2);
  }
}

TEST_F(StripPictureTest, ManySectionsDrawWithoutOverflow) {
  drawStripPicture(console, 1, 3, 32767, 10);
  expectFrameAndNothingOutside();
  EXPECT_NEAR(stripHeightAt(0.05), 1 * 8.9, 2);
  EXPECT_NEAR(stripHeightAt(5), 2 * 8.9, 2);
  EXPECT_NEAR(stripHeightAt(9.95), 3 * 8.9, 2);
}

TEST_F(StripPictureTest, NoSectionsDrawsFieldAndGridOnly) {
  // Zero sections: the section length is a division by zero, raised once the grid is drawn.
  try {
    drawStripPicture(console, 1, 3, 0, 10);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "Division by zero");
  }
  expectFrameAndNothingOutside();
  EXPECT_EQ(countInField(kGridColour), 31 * 21);
  EXPECT_EQ(countInField(kStripColour), 0);

  console.setScreenMode();
  drawStripPicture(console, 1, 3, -4, 10);
  EXPECT_EQ(countInField(kGridColour), 31 * 21);
  EXPECT_EQ(countInField(kStripColour), 0);
}

TEST_F(StripPictureTest, RedrawLeavesNoTraceOfThePreviousPicture) {
  drawStripPicture(console, 0.5, 0.5, 1, 5);
  const Page fresh = console.page();

  console.setScreenMode();
  drawStripPicture(console, 1, 3, 8, 10);
  drawStripPicture(console, 0.5, 0.5, 1, 5);
  EXPECT_TRUE(console.page().pixels == fresh.pixels);
}

}  // namespace
}  // namespace strav
