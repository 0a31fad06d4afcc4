#include "frontends/sdl/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace strav::window {
namespace {

std::string shown(const std::optional<Key>& key) {
  if (!key) return "none";
  std::string text;
  for (char c : key->text()) text += std::to_string(static_cast<unsigned char>(c)) + " ";
  return text;
}

SDL_Keysym press(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN, Uint16 modifiers = 0) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = symbol;
  key.mod = modifiers;
  return key;
}

TEST(WindowKeys, KeyPressesGiveTheirKeyTexts) {
  struct Case {
    const char* name;
    SDL_Keysym key;
    std::optional<Key> expected;
  };
  const Case cases[] = {
      {"F1", press(SDL_SCANCODE_F1), Key::extended(59)},
      {"F7", press(SDL_SCANCODE_F7), Key::extended(65)},
      {"F10", press(SDL_SCANCODE_F10), Key::extended(68)},
      {"F12", press(SDL_SCANCODE_F12), Key::extended(134)},
      {"Up", press(SDL_SCANCODE_UP), Key::extended(72)},
      {"Left", press(SDL_SCANCODE_LEFT), Key::extended(75)},
      {"Right", press(SDL_SCANCODE_RIGHT), Key::extended(77)},
      {"Down", press(SDL_SCANCODE_DOWN), Key::extended(80)},
      {"PgDn", press(SDL_SCANCODE_PAGEDOWN), Key::extended(81)},
      {"Del", press(SDL_SCANCODE_DELETE), Key::extended(83)},
      {"Ctrl+Left", press(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), Key::extended(115)},
      {"Ctrl+Right", press(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL), Key::extended(116)},
      {"Ctrl+End", press(SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL), Key::extended(117)},
      {"Ctrl+Down", press(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LCTRL), Key::extended(80)},
      {"keypad 8, Num Lock off", press(SDL_SCANCODE_KP_8, SDLK_KP_8), Key::extended(72)},
      {"keypad point, Num Lock off", press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD),
       Key::extended(83)},
      {"keypad 8, Num Lock on", press(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), std::nullopt},
      {"Enter", press(SDL_SCANCODE_RETURN, SDLK_RETURN), Key::character(13)},
      {"keypad Enter", press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM), Key::character(13)},
      {"Tab", press(SDL_SCANCODE_TAB, SDLK_TAB), Key::character(9)},
      {"Esc", press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Key::character(27)},
      {"Backspace", press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key::character(8)},
      {"Ctrl+U", press(SDL_SCANCODE_U, SDLK_u, KMOD_LCTRL), Key::character(21)},
      {"Ctrl+C", press(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), Key::character(3)},
      // The letter's meaning counts, not its place: on a French board the key of Q types a.
      {"Ctrl+A on AZERTY", press(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL), Key::character(1)},
      {"Alt+Y", press(SDL_SCANCODE_Y, SDLK_y, KMOD_LALT), Key::extended(21)},
      {"Alt+Shift+Y", press(SDL_SCANCODE_Y, SDLK_y, KMOD_LALT | KMOD_LSHIFT), Key::extended(21)},
      {"Alt+1", press(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), Key::extended(120)},
      {"Alt+0", press(SDL_SCANCODE_0, SDLK_0, KMOD_LALT), Key::extended(129)},
      {"letter a (typed as text)", press(SDL_SCANCODE_A, SDLK_a), std::nullopt},
      {"Shift+a (typed as text)", press(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), std::nullopt},
      {"AltGr+q (types @ as text)", press(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | KMOD_MODE),
       std::nullopt},
      {"Shift alone", press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(keyFromKeyPress(c.key)), shown(c.expected)) << c.name;
  }
}

TEST(WindowKeys, TypedTextGivesCodePage437Characters) {
  struct Case {
    const char* name;
    std::string utf8;
    Uint16 modifiers;
    std::vector<Key> expected;
  };
  const Case cases[] = {
      {"letter", "a", 0, {Key::character('a')}},
      {"two at once", "E1", KMOD_LSHIFT, {Key::character('E'), Key::character('1')}},
      {"space", " ", 0, {Key::character(32)}},
      {"section sign", "\u00A7", 0, {Key::character(21)}},
      {"e acute", "\u00E9", 0, {Key::character(130)}},
      {"micro sign", "\u00B5", 0, {Key::character(230)}},
      {"euro sign, not in the code page", "\u20AC", 0, {}},
      {"Alt held: the key press is the key", "y", KMOD_LALT, {}},
      {"AltGr types", "@", KMOD_RALT | KMOD_MODE, {Key::character('@')}},
      {"cut sequence", "\xC3", 0, {}},
      {"bad byte then a letter", "\x80z", 0, {Key::character('z')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keysFromText(c.utf8, c.modifiers), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace strav::window
