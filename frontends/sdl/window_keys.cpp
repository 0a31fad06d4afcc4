#include "frontends/sdl/window_keys.h"

#include "console/pc_keyboard.h"

namespace strav::window {

namespace {

bool altHeld(std::uint16_t modifiers) {
  // AltGr on some layouts reports Mode as well: it types characters, it is no Alt.
  return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
}
bool ctrlHeld(std::uint16_t modifiers) {
  return (modifiers & KMOD_CTRL) != 0;
}

/// The named key of a scancode. The keypad's cursor keys count only while Num Lock is off; with it
/// on they type digits as text.
std::optional<PcKey> namedKey(SDL_Scancode scancode, bool numLock) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return PcKey::kEnter;
    case SDL_SCANCODE_TAB:
      return PcKey::kTab;
    case SDL_SCANCODE_ESCAPE:
      return PcKey::kEscape;
    case SDL_SCANCODE_BACKSPACE:
      return PcKey::kBackspace;
    case SDL_SCANCODE_UP:
      return PcKey::kUp;
    case SDL_SCANCODE_DOWN:
      return PcKey::kDown;
    case SDL_SCANCODE_LEFT:
      return PcKey::kLeft;
    case SDL_SCANCODE_RIGHT:
      return PcKey::kRight;
    case SDL_SCANCODE_HOME:
      return PcKey::kHome;
    case SDL_SCANCODE_END:
      return PcKey::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return PcKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return PcKey::kPageDown;
    case SDL_SCANCODE_INSERT:
      return PcKey::kInsert;
    case SDL_SCANCODE_DELETE:
      return PcKey::kDelete;
    case SDL_SCANCODE_F11:
      return PcKey::kF11;
    case SDL_SCANCODE_F12:
      return PcKey::kF12;
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (scancode - SDL_SCANCODE_F1));
  }
  if (numLock) return std::nullopt;
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return PcKey::kUp;
    case SDL_SCANCODE_KP_2:
      return PcKey::kDown;
    case SDL_SCANCODE_KP_4:
      return PcKey::kLeft;
    case SDL_SCANCODE_KP_6:
      return PcKey::kRight;
    case SDL_SCANCODE_KP_7:
      return PcKey::kHome;
    case SDL_SCANCODE_KP_1:
      return PcKey::kEnd;
    case SDL_SCANCODE_KP_9:
      return PcKey::kPageUp;
    case SDL_SCANCODE_KP_3:
      return PcKey::kPageDown;
    case SDL_SCANCODE_KP_0:
      return PcKey::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return PcKey::kDelete;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> keyFromKeyPress(const SDL_Keysym& key) {
  const bool alt = altHeld(key.mod);
  const bool ctrl = ctrlHeld(key.mod);
  if (auto named = namedKey(key.scancode, (key.mod & KMOD_NUM) != 0)) return pcKey(*named, ctrl);
  // Letters by their meaning on the user's layout, not their place on the board.
  const bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  const bool digit = key.sym >= SDLK_0 && key.sym <= SDLK_9;
  if (alt && !ctrl) return letter || digit ? altKey(static_cast<char32_t>(key.sym)) : std::nullopt;
  if (ctrl && !alt && letter) return ctrlLetterKey(static_cast<char32_t>(key.sym));
  return std::nullopt;
}

std::vector<Key> keysFromText(std::string_view utf8, std::uint16_t modifiers) {
  if (altHeld(modifiers)) return {};
  return typedTextKeys(utf8);
}

}  // namespace strav::window
