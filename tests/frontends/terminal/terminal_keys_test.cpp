#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace strav::terminal {
namespace {

using namespace std::chrono_literals;
using Clock = TerminalKeyDecoder::Clock;

std::string shown(const std::optional<KeyText>& key) {
  if (!key) return "none";
  std::string text;
  for (char c : *key) text += std::to_string(static_cast<unsigned char>(c)) + " ";
  return text;
}

TEST(TerminalKeys, NamedKeysGiveTheirKeyTexts) {
  struct Case {
    const char* name;
    std::optional<KeyText> expected;
  };
  const Case cases[] = {
      {"KEY_F(1)", extendedKey(59)},
      {"KEY_F(2)", extendedKey(60)},
      {"KEY_F(7)", extendedKey(65)},
      {"KEY_F(10)", extendedKey(68)},
      {"KEY_F(11)", extendedKey(133)},
      {"KEY_F(12)", extendedKey(134)},
      {"KEY_F(13)", extendedKey(84)},
      {"KEY_UP", extendedKey(72)},
      {"KEY_DOWN", extendedKey(80)},
      {"KEY_LEFT", extendedKey(75)},
      {"KEY_RIGHT", extendedKey(77)},
      {"KEY_HOME", extendedKey(71)},
      {"KEY_END", extendedKey(79)},
      {"KEY_PPAGE", extendedKey(73)},
      {"KEY_NPAGE", extendedKey(81)},
      {"KEY_IC", extendedKey(82)},
      {"KEY_DC", extendedKey(83)},
      {"kLFT5", extendedKey(115)},
      {"kRIT5", extendedKey(116)},
      {"kEND5", extendedKey(117)},
      {"KEY_BACKSPACE", characterKey(8)},
      {"KEY_ENTER", characterKey(13)},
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
    std::optional<KeyText> expected;
  };
  const Case cases[] = {
      {U'\r', characterKey(13)},     {U'\t', characterKey(9)},       {127, characterKey(8)},
      {8, characterKey(8)},          {21, characterKey(21)},         {3, characterKey(3)},
      {0, extendedKey(3)},           {U'a', characterKey('a')},      {U' ', characterKey(32)},
      {U'\u00A7', characterKey(21)}, {U'\u00E9', characterKey(130)}, {U'\u2591', characterKey(176)},
      {U'\u20AC', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(keyFromCharacter(c.character)), shown(c.expected))
        << "U+" << std::hex << static_cast<unsigned>(c.character);
  }
}

class Decoder : public ::testing::Test {
 protected:
  std::vector<KeyText> character(char32_t c, Clock::duration at) {
    std::vector<KeyText> out;
    decoder_.character(c, start_ + at, out);
    return out;
  }
  std::vector<KeyText> named(const char* name, Clock::duration at) {
    std::vector<KeyText> out;
    decoder_.namedKey(name, start_ + at, out);
    return out;
  }
  std::vector<KeyText> quiet(Clock::duration at) {
    std::vector<KeyText> out;
    decoder_.quiet(start_ + at, out);
    return out;
  }
  using Keys = std::vector<KeyText>;
  const Clock::time_point start_ = Clock::now();
  TerminalKeyDecoder decoder_;
};

TEST_F(Decoder, EscFollowedAtOnceByALetterIsAltLetter) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(character(U'y', 2ms), Keys{extendedKey(21)});
  EXPECT_FALSE(decoder_.holdTimeLeft(start_ + 3ms));
  EXPECT_EQ(character(27, 10ms), Keys{});
  EXPECT_EQ(character(U'1', 12ms), Keys{extendedKey(120)});
}

TEST_F(Decoder, EscAloneIsEscOnceTheAltWindowHasPassed) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(quiet(10ms), Keys{});
  ASSERT_TRUE(decoder_.holdTimeLeft(start_ + 10ms));
  EXPECT_EQ(*decoder_.holdTimeLeft(start_ + 10ms), TerminalKeyDecoder::kAltWindow - 10ms);
  EXPECT_EQ(quiet(TerminalKeyDecoder::kAltWindow), Keys{characterKey(27)});
  EXPECT_FALSE(decoder_.holdTimeLeft(start_ + 40ms));
}

TEST_F(Decoder, WhatFollowsEscLateOrIsNoLetterKeepsBothKeys) {
  EXPECT_EQ(character(27, 0ms), Keys{});
  EXPECT_EQ(character(U'y', 100ms), (Keys{characterKey(27), characterKey('y')}));
  EXPECT_EQ(character(27, 200ms), Keys{});
  EXPECT_EQ(character(U'\r', 201ms), (Keys{characterKey(27), characterKey(13)}));
  EXPECT_EQ(character(27, 300ms), Keys{});
  EXPECT_EQ(named("KEY_LEFT", 301ms), (Keys{characterKey(27), extendedKey(75)}));
  EXPECT_EQ(character(27, 400ms), Keys{});
  EXPECT_EQ(character(27, 401ms), Keys{characterKey(27)});  // the second Esc waits its turn
  EXPECT_EQ(quiet(500ms), Keys{characterKey(27)});
}

TEST_F(Decoder, SequencesOfKeysCursesDidNotKnowAreDroppedWhole) {
  // Ctrl+Shift+Left of a terminal whose description lacks it: Esc [ 1 ; 6 D.
  for (char32_t c : {U'\x1b', U'[', U'1', U';', U'6'}) EXPECT_EQ(character(c, 1ms), Keys{});
  EXPECT_EQ(character(U'D', 1ms), Keys{});
  EXPECT_EQ(character(U'D', 2ms), Keys{characterKey('D')});
  // A "[" typed well after an Esc is Esc and "[".
  EXPECT_EQ(character(27, 100ms), Keys{});
  EXPECT_EQ(character(U'[', 200ms), (Keys{characterKey(27), characterKey('[')}));
}

TEST_F(Decoder, NormalModeSequencesCursesDidNotMatchAreTheirKeys) {
  // As the cursor keys arrive when typed before curses switched the keypad to application mode.
  const struct {
    std::string_view afterEscape;
    Keys keys;
  } cases[] = {
      {"[C", {extendedKey(scan::kRight)}},
      {"[A", {extendedKey(scan::kUp)}},
      {"[1D", {extendedKey(scan::kLeft)}},
      {"[H", {extendedKey(scan::kHome)}},
      {"[1;5D", {extendedKey(scan::kCtrlLeft)}},
      {"[1;3A", {extendedKey(152)}},
      {"[1;1B", {extendedKey(scan::kDown)}},
      {"[3~", {extendedKey(scan::kDelete)}},
      {"[5;5~", {extendedKey(132)}},
      {"[1~", {extendedKey(scan::kHome)}},
      {"[18~", {extendedKey(scan::kF7)}},
      {"[24~", {extendedKey(scan::kF12)}},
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
    EXPECT_EQ(character(U'x', at + 2ms), Keys{characterKey('x')}) << c.afterEscape;
    at += 100ms;
  }
}

TEST_F(Decoder, EscOAndACharacterAtOnceIsAKeypadKeyEscOAloneIsAltO) {
  const struct {
    char32_t last;
    Keys keys;
  } cases[] = {
      {U'M', {characterKey(13)}},  // keypad Enter under tmux and screen
      {U'p', {characterKey('0')}},      {U'u', {characterKey('5')}},
      {U'y', {characterKey('9')}},      {U'k', {characterKey('+')}},
      {U'n', {characterKey('.')}},      {U'A', {extendedKey(scan::kUp)}},
      {U'P', {extendedKey(scan::kF1)}}, {U'z', {}},  // dropped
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
  EXPECT_EQ(quiet(at + 40ms), Keys{extendedKey(scan::altLetter('o'))});
  EXPECT_EQ(character(27, at + 100ms), Keys{});
  EXPECT_EQ(character(U'O', at + 101ms), Keys{});
  EXPECT_EQ(character(U'x', at + 200ms),
            (Keys{extendedKey(scan::altLetter('o')), characterKey('x')}));
}

}  // namespace
}  // namespace strav::terminal
