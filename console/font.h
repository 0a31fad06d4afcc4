#pragma once
// The 8x16 glyphs of code page 437, one per code 0..255. Each glyph is 16 rows from the top; in a
// row the most significant bit is the leftmost pixel. The table is generated at build time from
// the console font (tools/fontgen).

#include <array>
#include <cstdint>

namespace strav {

using Glyph = std::array<std::uint8_t, 16>;

extern const std::array<Glyph, 256> kFontGlyphs;

inline const Glyph& glyphOf(std::uint8_t code) {
  return kFontGlyphs[code];
}

}  // namespace strav
