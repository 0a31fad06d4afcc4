#pragma once
// Key texts: what one poll of the keyboard gives. Empty (no key), one character (an ordinary key,
// as its code page 437 code or control code), or character 0 followed by the PC scan code of an
// extended key.

#include <cstdint>
#include <string>

namespace strav {

using KeyText = std::string;

inline KeyText characterKey(std::uint8_t code) { return KeyText(1, static_cast<char>(code)); }
inline KeyText extendedKey(std::uint8_t scanCode) {
  return KeyText{'\0', static_cast<char>(scanCode)};
}
inline bool isExtendedKey(const KeyText& key) { return key.size() == 2 && key[0] == '\0'; }
/// The last character of a key text as a code 0..255 (-1 for the empty text).
inline int lastCode(const KeyText& key) {
  return key.empty() ? -1 : static_cast<std::uint8_t>(key.back());
}

/// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                              kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                              kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
/// Alt+letter: the scan code of the letter's key (Alt+Y is 21).
std::uint8_t altLetter(char letter);
}  // namespace scan

/// Character codes of ordinary keys the system reacts to.
namespace code {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kCtrlC = 3,
                              kCtrlU = 21, kSpace = 32;
}  // namespace code

}  // namespace strav
