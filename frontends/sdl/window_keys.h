#pragma once
// Window key events as the console's keys. Extended keys, Enter, Tab, Esc, Backspace and
// Ctrl/Alt combinations come from key presses; every character the user types comes from text
// input, so the keyboard layout (and characters such as the section sign that no key carries) is
// honoured.

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav::window {

/// The key of a key press, or nothing when the press only types text (which arrives as text
/// input) or is no key of the PC keyboard.
[[nodiscard]] std::optional<Key> keyFromKeyPress(const SDL_Keysym& key);

/// The characters of one text input (UTF-8) as ordinary keys, each its code page 437 code; characters
/// the code page lacks are dropped. `modifiers` are those of the key press that typed the text:
/// with Alt held nothing is typed, since Alt+letter is already a key of its own.
[[nodiscard]] std::vector<Key> keysFromText(std::string_view utf8,
                                           std::uint16_t modifiers);

/// F11 switches the window between full screen and a window; the program never sees it.
inline bool isFullScreenToggle(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_F11;
}

}  // namespace strav::window
