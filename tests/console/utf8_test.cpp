#include "console/utf8.h"

#include <gtest/gtest.h>

namespace strav {
namespace {

TEST(DecodeUtf8, OneCharacterAtATime) {
  struct Case {
    const char* bytes;
    char32_t character;  // 0: not a character's encoding
    std::size_t length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA4x", U'\u00E4', 2},
      {"\xE2\x94\x80", U'\u2500', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\x80", 0, 0},              // a continuation byte with no lead
      {"\xF8\x88\x80\x80\x80", 0, 0},  // no lead byte above 0xF7
      {"\xE2\x94", 0, 0},          // cut short
      {"\xC3" "A", 0, 0},          // broken by a byte that does not continue it
  };
  for (const Case& c : cases) {
    std::size_t at = 0;
    const auto character = decodeUtf8(c.bytes, at);
    if (c.length == 0) {
      EXPECT_FALSE(character) << c.bytes;
      EXPECT_EQ(at, 0u) << c.bytes;
    } else {
      EXPECT_EQ(character, c.character) << c.bytes;
      EXPECT_EQ(at, c.length) << c.bytes;
    }
  }
}

TEST(DecodeUtf8, ReadsBackEveryEncodedCharacter) {
  for (char32_t c = 1; c < 0x110000; c += c < 0x3000 ? 1 : 97) {
    std::string text;
    appendUtf8(text, c);
    text += "z";
    std::size_t at = 0;
    ASSERT_EQ(decodeUtf8(text, at), c) << static_cast<unsigned>(c);
    ASSERT_EQ(at, text.size() - 1) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace strav
