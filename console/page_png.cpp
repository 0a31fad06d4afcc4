#include "console/page_png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace strav {
namespace {

extern "C" void appendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

extern "C" void flushNothing(png_structp) {}

// libpng reports its errors by longjmp: nothing in this function needs a destructor, so the jump
// back to setjmp leaks nothing. `rows` are kPageHeight pointers to RGB rows.
bool encodeRgbRows(png_bytep* rows, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendToString, flushNothing);
  png_set_IHDR(png, info, kPageWidth, kPageHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string pagePngBytes(const Page& page) {
  std::array<std::array<std::uint8_t, 3>, 16> colours{};
  for (std::size_t a = 0; a < colours.size(); ++a)
    colours[a] = {levelTo8Bits(page.palette[a].red), levelTo8Bits(page.palette[a].green),
                  levelTo8Bits(page.palette[a].blue)};

  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kPageWidth) * kPageHeight * 3);
  std::vector<png_bytep> rows(kPageHeight);
  for (int y = 0; y < kPageHeight; ++y) {
    png_bytep row = rgb.data() + static_cast<std::size_t>(y) * kPageWidth * 3;
    rows[static_cast<std::size_t>(y)] = row;
    for (int x = 0; x < kPageWidth; ++x) {
      const auto& colour = colours[page.pixel(x, y) & 0x0F];
      std::copy(colour.begin(), colour.end(), row + x * 3);
    }
  }

  std::string out;
  if (!encodeRgbRows(rows.data(), &out)) throw std::runtime_error("the PNG encoder failed");
  return out;
}

}  // namespace strav
