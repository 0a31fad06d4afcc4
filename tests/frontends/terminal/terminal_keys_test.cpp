#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace strav::terminal {
namespace {

using namespace std::chrono_literals;
using Clock = TerminalKeyDecoder::Clock;

std::string shown(const std::optional<Key>& key) {
  if (!key) return "none";
  std::string text;
  for (char c : key->text()) text += std::to_string(static_cast<unsigned char>(c)) + " ";
  return text;
}

TEST(TerminalKeys, NamedKeysGiveTheirKeyTexts) {
  struct Case {
    const char* name;
    std::optional<Key> expected;
  };
  const Case cases[] = {
      {"KEY_F(1)", Key::extended(59)},
      {"KEY_F(2)", Key::extended(60)},
      {"KEY_F(7)", Key::extended(65)},
      {"KEY_F(10)", Key::extended(68)},
      {"KEY_F(11)", Key::extended(133)},
      {"KEY_F(12)", Key::extended(134)},
      {"KEY_F(13)", Key::extended(84)},
      {"KEY_UP", Key::extended(72)},
      {"KEY_DOWN", Key::extended(80)},
      {"KEY_LEFT", Key::extended(75)},
      {"KEY_RIGHT", Key::extended(77)},
      {"KEY_HOME", Key::extended(71)},
      {"KEY_END", Key::extended(79)},
      {"KEY_PPAGE", Key::extended(73)},
      {"KEY_NPAGE", Key::extended(81)},
      {"KEY_IC", Key::extended(82)},
      {"KEY_DC", Key::extended(83)},
      {"kLFT5", Key::extended(115)},
      {"kRIT5", Key::extended(116)},
      {"kEND5", Key::extended(117)},
      {"KEY_BACKSPACE", Key::character(8)},
      {"KEY_ENTER", Key::character(13)},
      {"KEY_MOUSE", std::nullopt},
      {"KEY_F(99)", std::nullopt},
      {"KEY_F(x)", std::nullopt},
      {"KEY_F(", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(keyFromKeyName(c.name)), shown(c.expected)) << c.name;
}

TEST(TerminalKeys, CharactersGiveCodePage437Codes) {
  struct Case {
    char32_t character;
    std::optional<Key> expected;
  };
  const Case cases[] = {
      {U'\r', Key::character(13)},     {U'\t', Key::character(9)},       {127, Key::character(8)},
      {8, Key::character(8)},          {21, Key::character(21)},         {3, Key::character(3)},
      {0, Key::extended(3)},           {U'a', Key::character('a')},      {U' ', Key::character(32)},
      {U'\u00A7', Key::character(21)}, {U'\u00E9', Key::character(130)}, {U'\u2591', Key::character(176)},
      {U'\u20AC', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(keyFromCharacter(c.character)), shown(c.expected))
        << "U+" << std::hex << static_cast<unsigned>(c.character);
  }
}

class Decoder : public ::testing::Test {
 protected:
  std::vector<Key> character(char32_t c, Clock::duration at) {
    std::vector<Key> out;
    decoder_.character(c, start_ + at, out);
    return out;
  }
  std::vector<Key> named(const char* name, Clock::duration at) {
    std::vector<Key> out;
    decoder_.namedKey(name, start_ + at, out);
    return out;
  }
  std::vector<Key> quiet(Clock::duration at) {
    std::vector<Key> out;
    decoder_.quiet(start_ + at, out);
    return out;
  }
  using Keys = std::vector<Key>;
  const Clock::time_point start_ = Clock::now();
  TerminalKeyDecoder decoder_;
};

TEST_F(Decoder, EscFollowedAtOnceByALetterIsAltLetter) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(character(U'y', 2ms), Keys{Key::extended(21)});
  EXPECT_FALSE(decoder_.holdTimeLeft(start_ + 3ms));
  EXPECT_EQ(character(27, 10ms), Keys{});
  EXPECT_EQ(character(U'1', 12ms), Keys{Key::extended(120)});
}

TEST_F(Decoder, EscAloneIsEscOnceTheAltWindowHasPassed) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(quiet(10ms), Keys{});
  ASSERT_TRUE(decoder_.holdTimeLeft(start_ + 10ms));
  EXPECT_EQ(*decoder_.holdTimeLeft(start_ + 10ms), TerminalKeyDecoder::kAltWindow - 10ms);
  EXPECT_EQ(quiet(TerminalKeyDecoder::kAltWindow), Keys{Key::character(27)});
  EXPECT_FALSE(decoder_.holdTimeLeft(start_ + 40ms));
}

TEST_F(Decoder, WhatFollowsEscLateOrIsNoLetterKeepsBothKeys) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(character(U'y', 100ms), (Keys{Key::character(27), Key::character('y')}));
  EXPECT_EQ(character(27, 200ms), Keys{});
  EXPECT_EQ(character(U'\r', 201ms), (Keys{Key::character(27), Key::character(13)}));
  EXPECT_EQ(character(27, 300ms), Keys{});
  EXPECT_EQ(named("KEY_LEFT", 301ms), (Keys{Key::character(27), Key::extended(75)}));
  EXPECT_EQ(character(27, 400ms), Keys{});
  EXPECT_EQ(character(27, 401ms), Keys{Key::character(27)});  // the second Esc waits its turn
  EXPECT_EQ(quiet(500ms), Keys{Key::character(27)});
}

TEST_F(Decoder, SequencesOfKeysCursesDidNotKnowAreDroppedWhole) {
  // Ctrl+Shift+Left of a terminal whose description lacks it: Esc [ 1 ; 6 D.
  for (char32_t c : {U'\x1b', U'[', U'1', U';', U'6'}) EXPECT_EQ(character(c, 1ms), Keys{});
  EXPECT_EQ(character(U'D', 1ms), Keys{});
  EXPECT_EQ(character(U'D', 2ms), Keys{Key::character('D')});
  // A "[" typed well after an Esc is Esc and "[".
  EXPECT_EQ(character(27, 100ms), Keys{});
  EXPECT_EQ(character(U'[', 200ms), (Keys{Key::character(27), Key::character('[')}));
}

TEST_F(Decoder, NormalModeSequencesCursesDidNotMatchAreTheirKeys) {
  // As the cursor keys arrive when typed before curses switched the keypad to application mode.
  const struct {
    std::string_view afterEscape;
    Keys keys;
  } cases[] = {
      {"[C", {Key::extended(scan::kRight)}},
      {"[A", {Key::extended(scan::kUp)}},
      {"[1D", {Key::extended(scan::kLeft)}},
      {"[H", {Key::extended(scan::kHome)}},
      {"[1;5D", {Key::extended(scan::kCtrlLeft)}},
      {"[1;3A", {Key::extended(152)}},
      {"[1;1B", {Key::extended(scan::kDown)}},
      {"[3~", {Key::extended(scan::kDelete)}},
      {"[5;5~", {Key::extended(132)}},
      {"[1~", {Key::extended(scan::kHome)}},
      {"[18~", {Key::extended(scan::kF7)}},
      {"[24~", {Key::extended(scan::kF12)}},
      {"[1;6D", {}},  // Ctrl+Shift+Left: no such key here
      {"[15;2~", {}},
      {"[2C", {}},
      {"[200~", {}},
      {"[?25h", {}},
      {"[~", {}},
      {"[111111111111~", {}},
      {"[c", {}},
  };
  auto at = 0ms;
  for (const auto& c : cases) {
    Keys keys = character(27, at);
    for (char32_t sent : c.afterEscape) {
      const Keys more = character(sent, at + 1ms);
      keys.insert(keys.end(), more.begin(), more.end());
    }
    EXPECT_EQ(keys, c.keys) << c.afterEscape;
    EXPECT_EQ(character(U'x', at + 2ms), Keys{Key::character('x')}) << c.afterEscape;
    at += 100ms;
  }
}

TEST_F(Decoder, EscOAndACharacterAtOnceIsAKeypadKeyEscOAloneIsAltO) {
  const struct {
    char32_t last;
    Keys keys;
  } cases[] = {
      {U'M', {Key::character(13)}},  // keypad Enter under tmux and screen
      {U'p', {Key::character('0')}},      {U'u', {Key::character('5')}},
      {U'y', {Key::character('9')}},      {U'k', {Key::character('+')}},
      {U'n', {Key::character('.')}},      {U'A', {Key::extended(scan::kUp)}},
      {U'P', {Key::extended(scan::kF1)}}, {U'z', {}},  // dropped
  };
  auto at = 0ms;
  for (const auto& c : cases) {
    EXPECT_EQ(character(27, at), Keys{});
    EXPECT_EQ(character(U'O', at + 1ms), Keys{});
    EXPECT_EQ(character(c.last, at + 2ms), c.keys) << static_cast<char>(c.last);
    at += 100ms;
  }
  EXPECT_EQ(character(27, at), Keys{});
  EXPECT_EQ(character(U'O', at + 1ms), Keys{});
  EXPECT_EQ(quiet(at + 40ms), Keys{Key::extended(scan::altLetter('o'))});
  EXPECT_EQ(character(27, at + 100ms), Keys{});
  EXPECT_EQ(character(U'O', at + 101ms), Keys{});
  EXPECT_EQ(character(U'x', at + 200ms),
            (Keys{Key::extended(scan::altLetter('o')), Key::character('x')}));
}

}  // namespace
}  // namespace strav::terminal
