#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace strav::web {
namespace {

std::string shown(const std::vector<KeyText>& keys) {
  std::string text;
  for (const KeyText& key : keys) {
    for (char c : key) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    text += "| ";
  }
  return text.empty() ? "none" : text;
}

KeyEvent press(std::string_view key, bool ctrl = false, bool alt = false, bool altGraph = false,
               bool meta = false) {
  KeyEvent event;
  event.key = key;
  event.ctrl = ctrl;
  event.alt = alt;
  event.altGraph = altGraph;
  event.meta = meta;
  return event;
}

// The same key texts as the window gives for the same keys (tests/frontends/window), and which of
// them the page keeps from the browser.
TEST(WebKeys, KeyEventsGiveTheWindowsKeyTextsAndKeepTheProgramsKeys) {
  struct Case {
    const char* name;
    KeyEvent event;
    std::vector<KeyText> expected;
    bool kept;
  };
  const Case cases[] = {
      {"F1", press("F1"), {extendedKey(59)}, true},
      {"F2", press("F2"), {extendedKey(60)}, true},
      {"F7", press("F7"), {extendedKey(65)}, true},
      {"F5 reaches the program, the browser reloads", press("F5"), {extendedKey(63)}, false},
      {"F10", press("F10"), {extendedKey(68)}, false},
      {"F11 is the browser's full screen", press("F11"), {}, false},
      {"F12", press("F12"), {extendedKey(134)}, false},
      {"Up", press("ArrowUp"), {extendedKey(72)}, true},
      {"Left", press("ArrowLeft"), {extendedKey(75)}, true},
      {"Right", press("ArrowRight"), {extendedKey(77)}, true},
      {"Down", press("ArrowDown"), {extendedKey(80)}, true},
      {"PgDn", press("PageDown"), {extendedKey(81)}, true},
      {"Home", press("Home"), {extendedKey(71)}, true},
      {"End", press("End"), {extendedKey(79)}, true},
      {"Ins", press("Insert"), {extendedKey(82)}, true},
      {"Del", press("Delete"), {extendedKey(83)}, true},
      {"Ctrl+Left", press("ArrowLeft", true), {extendedKey(115)}, true},
      {"Ctrl+Right", press("ArrowRight", true), {extendedKey(116)}, true},
      {"Ctrl+End", press("End", true), {extendedKey(117)}, true},
      {"Ctrl+Down", press("ArrowDown", true), {extendedKey(80)}, true},
      {"Enter", press("Enter"), {characterKey(13)}, true},
      {"Tab, kept from the focus moves", press("Tab"), {characterKey(9)}, true},
      {"Esc", press("Escape"), {characterKey(27)}, true},
      {"Backspace", press("Backspace"), {characterKey(8)}, true},
      {"Ctrl+U", press("u", true), {characterKey(21)}, true},
      {"Ctrl+C", press("c", true), {characterKey(3)}, true},
      {"Ctrl+Shift+C", press("C", true), {characterKey(3)}, true},
      {"Ctrl+R reaches the program, the browser reloads",
       press("r", true),
       {characterKey(18)},
       false},
      {"Alt+Y", press("y", false, true), {extendedKey(21)}, true},
      {"Alt+1", press("1", false, true), {extendedKey(120)}, true},
      {"Alt+0", press("0", false, true), {extendedKey(129)}, true},
      {"letter", press("a"), {characterKey('a')}, true},
      {"capital", press("E"), {characterKey('E')}, true},
      {"digit", press("5"), {characterKey('5')}, true},
      {"point", press("."), {characterKey('.')}, true},
      {"space, kept from scrolling", press(" "), {characterKey(32)}, true},
      {"section sign", press("\u00A7"), {characterKey(21)}, true},
      {"micro sign", press("\u00B5"), {characterKey(230)}, true},
      {"euro sign, not in the code page", press("\u20AC"), {}, false},
      {"AltGr+q types @", press("@", false, false, true), {characterKey('@')}, true},
      {"AltGr reported as Ctrl+Alt", press("@", true, true), {characterKey('@')}, true},
      {"Command+c is the system's", press("c", false, false, false, true), {}, false},
      {"Shift alone", press("Shift"), {}, false},
      {"dead key", press("Dead"), {}, false},
      {"unidentified", press("Unidentified"), {}, false},
      {"empty", press(""), {}, false},
  };
  for (const Case& c : cases) {
    const KeyDecision decision = keysOfKeyEvent(c.event);
    EXPECT_EQ(shown(decision.keys), shown(c.expected)) << c.name;
    EXPECT_EQ(decision.keepFromBrowser, c.kept) << c.name;
  }
}

}  // namespace
}  // namespace strav::web
