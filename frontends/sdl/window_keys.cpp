#include "frontends/sdl/window_keys.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace strav::window {

namespace {

bool altHeld(std::uint16_t modifiers) {
  // AltGr on some layouts reports Mode as well: it types characters, it is no Alt.
  return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
}
bool ctrlHeld(std::uint16_t modifiers) {
  return (modifiers & KMOD_CTRL) != 0;
}

/// Keys that give the same key with or without modifiers.
std::optional<Key> plainKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::character(code::kEnter);
    case SDL_SCANCODE_TAB:
      return Key::character(code::kTab);
    case SDL_SCANCODE_ESCAPE:
      return Key::character(code::kEscape);
    case SDL_SCANCODE_BACKSPACE:
      return Key::character(code::kBackspace);
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return Key::extended(static_cast<std::uint8_t>(scan::kF1 + (scancode - SDL_SCANCODE_F1)));
  }
  if (scancode == SDL_SCANCODE_F11) return Key::extended(scan::kF11);
  if (scancode == SDL_SCANCODE_F12) return Key::extended(scan::kF12);
  return std::nullopt;
}

/// The cursor keys and their keypad twins (the keypad ones only while Num Lock is off; with it on
/// they type digits as text).
std::optional<std::uint8_t> cursorScanCode(SDL_Scancode scancode, bool numLock) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return scan::kUp;
    case SDL_SCANCODE_DOWN:
      return scan::kDown;
    case SDL_SCANCODE_LEFT:
      return scan::kLeft;
    case SDL_SCANCODE_RIGHT:
      return scan::kRight;
    case SDL_SCANCODE_HOME:
      return scan::kHome;
    case SDL_SCANCODE_END:
      return scan::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return scan::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return scan::kPageDown;
    case SDL_SCANCODE_INSERT:
      return scan::kInsert;
    case SDL_SCANCODE_DELETE:
      return scan::kDelete;
    default:
      break;
  }
  if (numLock) return std::nullopt;
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return scan::kUp;
    case SDL_SCANCODE_KP_2:
      return scan::kDown;
    case SDL_SCANCODE_KP_4:
      return scan::kLeft;
    case SDL_SCANCODE_KP_6:
      return scan::kRight;
    case SDL_SCANCODE_KP_7:
      return scan::kHome;
    case SDL_SCANCODE_KP_1:
      return scan::kEnd;
    case SDL_SCANCODE_KP_9:
      return scan::kPageUp;
    case SDL_SCANCODE_KP_3:
      return scan::kPageDown;
    case SDL_SCANCODE_KP_0:
      return scan::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return scan::kDelete;
    default:
      return std::nullopt;
  }
}

/// Ctrl with a cursor key: the PC gives some of them codes of their own.
std::optional<std::uint8_t> ctrlCursorScanCode(std::uint8_t cursor) {
  constexpr std::uint8_t kCtrlHome = 119, kCtrlPageUp = 132, kCtrlPageDown = 118;
  switch (cursor) {
    case scan::kLeft:
      return scan::kCtrlLeft;
    case scan::kRight:
      return scan::kCtrlRight;
    case scan::kEnd:
      return scan::kCtrlEnd;
    case scan::kHome:
      return kCtrlHome;
    case scan::kPageUp:
      return kCtrlPageUp;
    case scan::kPageDown:
      return kCtrlPageDown;
    default:
      return std::nullopt;
  }
}

/// Alt with a digit of the top row: scan codes 120 (Alt+1) to 129 (Alt+0).
std::optional<std::uint8_t> altDigitScanCode(SDL_Keycode symbol) {
  if (symbol >= SDLK_1 && symbol <= SDLK_9)
    return static_cast<std::uint8_t>(120 + (symbol - SDLK_1));
  if (symbol == SDLK_0) return std::uint8_t{129};
  return std::nullopt;
}

}  // namespace

std::optional<Key> keyFromKeyPress(const SDL_Keysym& key) {
  const bool alt = altHeld(key.mod);
  const bool ctrl = ctrlHeld(key.mod);
  if (auto plain = plainKey(key.scancode)) return plain;
  if (auto cursor = cursorScanCode(key.scancode, (key.mod & KMOD_NUM) != 0)) {
    if (ctrl) {
      if (auto withCtrl = ctrlCursorScanCode(*cursor)) return Key::extended(*withCtrl);
    }
    return Key::extended(*cursor);
  }
  // Letters by their meaning on the user's layout, not their place on the board.
  const bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  if (alt && !ctrl) {
    if (letter) return Key::extended(scan::altLetter(static_cast<char>(key.sym)));
    if (auto digit = altDigitScanCode(key.sym)) return Key::extended(*digit);
    return std::nullopt;
  }
  if (ctrl && !alt && letter) {
    return Key::character(static_cast<std::uint8_t>(key.sym - SDLK_a + 1));
  }
  return std::nullopt;
}

std::vector<Key> keysFromText(std::string_view utf8, std::uint16_t modifiers) {
  std::vector<Key> keys;
  if (altHeld(modifiers)) return keys;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto character = decodeUtf8(utf8, at);
    if (!character) {
      ++at;  // a malformed sequence: its first byte is passed over
      continue;
    }
    if (const auto code = unicodeToCp437(*character)) keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace strav::window
