#include "console/page_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <stdexcept>
#include <vector>

namespace strav {
namespace {

struct Decoded {
  unsigned width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<std::uint8_t, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Decoded decode(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  image.format = PNG_FORMAT_RGB;
  Decoded d;
  d.width = image.width;
  d.height = image.height;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr));
  return d;
}

TEST(PagePng, LevelsWidenToEightBitsRounded) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {63, 255}};
  for (auto [level, expected] : cases)
    EXPECT_EQ(levelTo8Bits(static_cast<std::uint8_t>(level)), expected) << "level " << level;
}

TEST(PagePng, EachPixelShowsThePaletteColourOfItsAttribute) {
  Page page;
  page.palette[0] = {0, 0, 40};
  page.palette[7] = {42, 42, 42};
  page.palette[14] = {63, 63, 21};
  page.pixels[0] = 7;                              // top-left
  page.pixels[kPageWidth * kPageHeight - 1] = 14;  // bottom-right
  page.pixels[static_cast<std::size_t>(100 * kPageWidth + 320)] = 14;

  const Decoded png = decode(pagePngBytes(page));
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 480u);
  using C = std::array<std::uint8_t, 3>;
  EXPECT_EQ(png.at(0, 0), (C{170, 170, 170}));
  EXPECT_EQ(png.at(639, 479), (C{255, 255, 85}));
  EXPECT_EQ(png.at(320, 100), (C{255, 255, 85}));
  EXPECT_EQ(png.at(321, 100), (C{0, 0, 162}));  // attribute 0 is the background colour
  EXPECT_EQ(png.at(1, 0), (C{0, 0, 162}));
}

TEST(PagePng, SamePageGivesTheSameFileBytes) {
  Page page;
  page.palette[3] = {0, 42, 42};
  for (std::size_t i = 0; i < page.pixels.size(); i += 7) page.pixels[i] = 3;
  EXPECT_EQ(pagePngBytes(page), pagePngBytes(page));
}

}  // namespace
}  // namespace strav
