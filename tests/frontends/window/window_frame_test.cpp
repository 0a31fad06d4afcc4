#include "frontends/sdl/window_frame.h"

#include <gtest/gtest.h>

namespace strav::window {
namespace {

TEST(WindowFrame, PageTakesTheLargestWholeScaleCentredAndNeverShrinks) {
  struct Case {
    int width, height;
    Area expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1300, 1000, {10, 20, 1280, 960}},    // bars around a scale of 2
      {1919, 1439, {319, 239, 1280, 960}},  // one pixel short of 3 in both directions
      {2000, 1000, {360, 20, 1280, 960}},   // wide: the height limits the scale
      // Smaller than the page: unscaled from the top left, never shrunk (a shrunk page blurs
      // its digits).
      {320, 240, {0, 0, 640, 480}},
      {600, 480, {0, 0, 640, 480}},
      {700, 300, {30, 0, 640, 480}},
      {0, 0, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pageArea(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(WindowFrame, NewWindowScaleFitsTheDesktopBelowItsTitleBar) {
  EXPECT_EQ(initialScale(1280, 1024), 2);
  EXPECT_EQ(initialScale(1920, 990), 1);  // 960 rows and a title bar do not fit in 990
  EXPECT_EQ(initialScale(1920, 1000), 2);
  EXPECT_EQ(initialScale(3840, 2160), 4);
  EXPECT_EQ(initialScale(800, 480), 1);  // never below 1
}

TEST(WindowFrame, PixelsShowTheirPaletteColourAndFollowAPaletteChange) {
  Page page;
  page.palette[1] = {0, 0, 42};
  page.palette[14] = {63, 63, 21};
  page.palette[6] = {42, 21, 0};
  page.pixels[0] = 1;
  page.pixels[1] = 14;
  page.pixels[kPageWidth * kPageHeight - 1] = 6;
  std::vector<std::uint32_t> argb;
  pageToArgb(page, argb);
  ASSERT_EQ(argb.size(), static_cast<std::size_t>(kPageWidth * kPageHeight));
  EXPECT_EQ(argb[0], 0xFF0000AAu);
  EXPECT_EQ(argb[1], 0xFFFFFF55u);
  EXPECT_EQ(argb[2], 0xFF000000u);  // attribute 0, palette entry 0 black
  EXPECT_EQ(argb.back(), 0xFFAA5500u);

  page.palette[1] = {0, 0, 40};  // 40 of 63 is 162 of 255
  pageToArgb(page, argb);
  EXPECT_EQ(argb[0], 0xFF0000A2u);
}

TEST(WindowFrame, TypingCursorIsAnUnderlineOfItsCell) {
  Page page;
  page.palette[14] = {63, 63, 21};
  page.cursor = {true, 3, 31, 14};
  std::vector<std::uint32_t> argb;
  pageToArgb(page, argb);
  int shown = 0;
  for (std::size_t i = 0; i < argb.size(); ++i) {
    if (argb[i] == 0xFFFFFF55u) {
      ++shown;
      const int x = static_cast<int>(i) % kPageWidth, y = static_cast<int>(i) / kPageWidth;
      EXPECT_TRUE(x >= 240 && x < 248 && (y == 46 || y == 47)) << x << "," << y;
    }
  }
  EXPECT_EQ(shown, 16);
  page.cursor.visible = false;
  pageToArgb(page, argb);
  EXPECT_EQ(argb[46 * kPageWidth + 240], 0xFF000000u);
}

}  // namespace
}  // namespace strav::window
