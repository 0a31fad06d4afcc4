#include "frontends/headless/key_script.h"

#include <gtest/gtest.h>

namespace strav {
namespace {

Key ch(int code) {
  return Key::character(static_cast<std::uint8_t>(code));
}
Key ext(int scanCode) {
  return Key::extended(static_cast<std::uint8_t>(scanCode));
}

TEST(KeyScript, EachTokenIsItsKey) {
  struct Case {
    const char* script;
    Key key;
  };
  const Case cases[] = {
      {"<F1>", ext(59)},      {"<F2>", ext(60)},       {"<F7>", ext(65)},     {"<F10>", ext(68)},
      {"<F11>", ext(133)},    {"<F12>", ext(134)},     {"<Tab>", ch(9)},      {"<Enter>", ch(13)},
      {"<Esc>", ch(27)},      {"<Bksp>", ch(8)},       {"<Up>", ext(72)},     {"<Down>", ext(80)},
      {"<Left>", ext(75)},    {"<Right>", ext(77)},    {"<Home>", ext(71)},   {"<End>", ext(79)},
      {"<PgUp>", ext(73)},    {"<PgDn>", ext(81)},     {"<Ins>", ext(82)},    {"<Del>", ext(83)},
      {"<C-Left>", ext(115)}, {"<C-Right>", ext(116)}, {"<C-End>", ext(117)}, {"<C-u>", ch(21)},
      {"<C-U>", ch(21)},      {"<C-a>", ch(1)},        {"<C-z>", ch(26)},     {"<A-y>", ext(21)},
      {"<A-Y>", ext(21)},     {"<A-q>", ext(16)},      {"<lt>", ch('<')},     {"<enter>", ch(13)},
      {"<DEL>", ext(83)},     {"a", ch('a')},          {"A", ch('A')},        {">", ch('>')},
      {" ", ch(32)},          {"\u00A7", ch(21)},      {"\u2591", ch(176)},   {"\t", ch(9)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseKeyScript(c.script), std::vector<Key>{c.key}) << c.script;
}

TEST(KeyScript, MixedScriptKeepsTheOrderAndSkipsLineEnds) {
  EXPECT_EQ(parseKeyScript("l12.5<Enter>\r\n<Tab><lt>x>\n<F7>"),
            (std::vector<Key>{ch('l'), ch('1'), ch('2'), ch('.'), ch('5'), ch(13), ch(9), ch('<'),
                              ch('x'), ch('>'), ext(65)}));
  EXPECT_TRUE(parseKeyScript("").empty());
  EXPECT_TRUE(parseKeyScript("\n").empty());
}

TEST(KeyScript, BadScriptsSayWhereAndWhy) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"ab<F13>", "key script, character 3: unknown key token <F13>"},
      {"<>", "key script, character 1: unknown key token <>"},
      {"<C-1>", "key script, character 1: unknown key token <C-1>"},
      {"<A-left>", "key script, character 1: unknown key token <A-left>"},
      {"x<",
       "key script, character 2: \"<\" opens no key token (write <lt> for the character \"<\")"},
      {"a<b<F1>",
       "key script, character 2: \"<\" opens no key token (write <lt> for the character \"<\")"},
      {"\u20AC", "key script, character 1: \"\u20AC\" is not a code page 437 character"},
      {"a\xC3", "key script, character 2: the script is not valid UTF-8"},
      {"\xFF", "key script, character 1: the script is not valid UTF-8"},
      {std::string("a\0b", 3), "key script, character 2: the script holds a NUL character"},
  };
  for (const Case& c : cases) {
    try {
      const std::vector<Key> keys = parseKeyScript(c.script);
      ADD_FAILURE() << "accepted: " << c.script << " as " << keys.size() << " keys";
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace strav
