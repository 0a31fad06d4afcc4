#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace strav::web {
namespace {

std::string shown(const std::vector<Key>& keys) {
  std::ostringstream text;
  for (const Key& key : keys) text << key << " | ";
  return keys.empty() ? "none" : text.str();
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

// The same keys as the window gives for the same keys (tests/frontends/window), and which of
// them the page keeps from the browser.
TEST(WebKeys, KeyEventsGiveTheWindowsKeysAndKeepTheProgramsKeys) {
  struct Case {
    const char* name;
    KeyEvent event;
    std::vector<Key> expected;
    bool kept;
  };
  const Case cases[] = {
      {"F1", press("F1"), {Key::extended(59)}, true},
      {"F2", press("F2"), {Key::extended(60)}, true},
      {"F7", press("F7"), {Key::extended(65)}, true},
      {"F5 reaches the program, the browser reloads", press("F5"), {Key::extended(63)}, false},
      {"F10", press("F10"), {Key::extended(68)}, false},
      {"F11 is the browser's full screen", press("F11"), {}, false},
      {"F12", press("F12"), {Key::extended(134)}, false},
      {"Up", press("ArrowUp"), {Key::extended(72)}, true},
      {"Left", press("ArrowLeft"), {Key::extended(75)}, true},
      {"Right", press("ArrowRight"), {Key::extended(77)}, true},
      {"Down", press("ArrowDown"), {Key::extended(80)}, true},
      {"PgDn", press("PageDown"), {Key::extended(81)}, true},
      {"Home", press("Home"), {Key::extended(71)}, true},
      {"End", press("End"), {Key::extended(79)}, true},
      {"Ins", press("Insert"), {Key::extended(82)}, true},
      {"Del", press("Delete"), {Key::extended(83)}, true},
      {"Ctrl+Left", press("ArrowLeft", true), {Key::extended(115)}, true},
      {"Ctrl+Right", press("ArrowRight", true), {Key::extended(116)}, true},
      {"Ctrl+End", press("End", true), {Key::extended(117)}, true},
      {"Ctrl+Down", press("ArrowDown", true), {Key::extended(80)}, true},
      {"Enter", press("Enter"), {Key::character(13)}, true},
      {"Tab, kept from the focus moves", press("Tab"), {Key::character(9)}, true},
      {"Esc", press("Escape"), {Key::character(27)}, true},
      {"Backspace", press("Backspace"), {Key::character(8)}, true},
      {"Ctrl+U", press("u", true), {Key::character(21)}, true},
      {"Ctrl+C", press("c", true), {Key::character(3)}, true},
      {"Ctrl+Shift+C", press("C", true), {Key::character(3)}, true},
      {"Ctrl+R reaches the program, the browser reloads",
       press("r", true),
       {Key::character(18)},
       false},
      {"Alt+Y", press("y", false, true), {Key::extended(21)}, true},
      {"Alt+1", press("1", false, true), {Key::extended(120)}, true},
      {"Alt+0", press("0", false, true), {Key::extended(129)}, true},
      {"letter", press("a"), {Key::character('a')}, true},
      {"capital", press("E"), {Key::character('E')}, true},
      {"digit", press("5"), {Key::character('5')}, true},
      {"point", press("."), {Key::character('.')}, true},
      {"space, kept from scrolling", press(" "), {Key::character(32)}, true},
      {"section sign", press("\u00A7"), {Key::character(21)}, true},
      {"micro sign", press("\u00B5"), {Key::character(230)}, true},
      {"euro sign, not in the code page", press("\u20AC"), {}, false},
      {"AltGr+q types @", press("@", false, false, true), {Key::character('@')}, true},
      {"AltGr reported as Ctrl+Alt", press("@", true, true), {Key::character('@')}, true},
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
