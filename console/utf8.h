#pragma once
// UTF-8, the encoding of the text the console exchanges with the world: key scripts, a window's
// text input, the text dump.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace strav {

/// The character whose encoding starts at `at` in `text`, `at` moved past it; nothing (and `at`
/// left as it was) when the bytes there are not a character's encoding: a stray continuation
/// byte, a lead byte above 0xF7, or a sequence cut short or broken by a byte that does not
/// continue it.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at);

/// Appends the encoding of `character` to `out`.
void appendUtf8(std::string& out, char32_t character);

}  // namespace strav
