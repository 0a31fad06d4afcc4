#include "frontends/sdl/window_icon.h"

#include <png.h>

#include <cstddef>

namespace strav::window {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPng_size;

IconPixels windowIcon() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPng_size)) return {};
  // Bytes A, R, G, B per pixel, put together into words below: the same on any machine.
  image.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  IconPixels icon;
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.argb.resize(static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height));
  for (std::size_t i = 0; i < icon.argb.size(); ++i) {
    const png_byte* p = &bytes[4 * i];
    icon.argb[i] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                   std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
  }
  return icon;
}

}  // namespace strav::window
