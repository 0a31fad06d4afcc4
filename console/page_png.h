#pragma once
// The page as a PNG picture: 640x480, 8-bit RGB, each pixel the palette colour of its attribute.
// The 6-bit levels are widened to 8 bits as round(v * 255 / 63), so 63 is 255 and 42 is 170.
// The file carries no time stamp or other varying data: the same page gives the same bytes.
// Writing them to a file is the program's (cli/output_file.h), as for every other output.

#include <cstdint>
#include <string>

#include "console/page.h"

namespace strav {

/// An 8-bit colour level from a 6-bit one.
constexpr std::uint8_t levelTo8Bits(std::uint8_t level6) {
  return static_cast<std::uint8_t>(level6 >= 63 ? 255 : (level6 * 255 + 31) / 63);
}

/// The PNG file's bytes. Throws std::runtime_error when the encoder fails.
std::string pagePngBytes(const Page& page);

}  // namespace strav
