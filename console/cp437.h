#pragma once
// Code page 437, the character set of the console's font, and Unicode. Codes 1 to 31 and 127 are
// the graphic characters the PC's font shows for them (1 the smiley, 21 the section sign, 127 the
// house); 0 shows as a space, as it does on the screen.

#include <cstdint>
#include <optional>

namespace strav {

/// The Unicode character that shows the same glyph as `code`.
char32_t cp437ToUnicode(std::uint8_t code);

/// The code page 437 code of `character`, or nothing when the code page lacks it. U+0020 gives 32
/// (not 0, which also shows as a space).
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace strav
