#pragma once
// The keys the console delivers (base/key.h) and the codes the system reacts to: the PC scan codes
// of the extended keys and the character codes of the ordinary keys that type no letter.

#include <cstdint>

#include "base/key.h"

namespace strav {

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
