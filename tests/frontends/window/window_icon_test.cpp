#include "frontends/sdl/window_icon.h"

#include <gtest/gtest.h>

namespace strav::window {
namespace {

TEST(WindowIcon, IsTheProgramsIconAt64Pixels) {
  const IconPixels icon = windowIcon();
  ASSERT_EQ(icon.width, 64);
  ASSERT_EQ(icon.height, 64);
  ASSERT_EQ(icon.argb.size(), 64u * 64u);
  auto at = [&icon](int x, int y) { return icon.argb[static_cast<std::size_t>(y * 64 + x)]; };
  // The rounded square leaves the corners clear; the screen's dark blue fills its rim, the
  // strip's yellow its middle.
  EXPECT_EQ(at(0, 0) >> 24, 0u);
  EXPECT_EQ(at(63, 63) >> 24, 0u);
  EXPECT_EQ(at(32, 5), 0xFF0000A2u);
  const std::uint32_t strip = at(40, 32);
  EXPECT_EQ(strip >> 24, 0xFFu);
  EXPECT_GT((strip >> 16) & 0xFF, 0xC0u);  // red and green high, blue low: yellow
  EXPECT_GT((strip >> 8) & 0xFF, 0xC0u);
  EXPECT_LT(strip & 0xFF, 0x60u);
}

}  // namespace
}  // namespace strav::window
