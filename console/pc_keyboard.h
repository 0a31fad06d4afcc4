#pragma once
// The PC keyboard as the console knows it: the keys of its named keys (alone and with Ctrl),
// of Ctrl and Alt with a letter or digit, and of typed characters. Each front-end names the key
// its own events stand for; the keys themselves are made here, once for all of them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav {

/// The keys that type no character.
// clang-format off
enum class PcKey {
  kEnter, kTab, kEscape, kBackspace,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
};
// clang-format on

/// The key of a named key; with Ctrl held the cursor keys that have codes of their own
/// (Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn) give those.
[[nodiscard]] Key pcKey(PcKey key, bool ctrl);

/// Ctrl with a letter (either case): its control code, Ctrl+A = 1 to Ctrl+Z = 26.
[[nodiscard]] std::optional<Key> ctrlLetterKey(char32_t letter);

/// Alt with a letter (either case) or a digit of the top row: the extended key of the PC.
[[nodiscard]] std::optional<Key> altKey(char32_t character);

/// The characters of a typed text (UTF-8) as ordinary keys, each its code page 437 code; characters
/// the code page lacks and malformed sequences are dropped.
[[nodiscard]] std::vector<Key> typedTextKeys(std::string_view utf8);

}  // namespace strav
