#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace strav {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    int code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {21, U'\u00A7'},  {31, U'\u25BC'},  {32, U' '},
      {65, U'A'},       {95, U'_'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {176, U'\u2591'}, {196, U'\u2500'}, {219, U'\u2588'}, {225, U'\u00DF'}, {227, U'\u03C0'},
      {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode) << "code " << c.code;
}

TEST(Cp437, EveryCodeButZeroRoundTripsThroughUnicode) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t unicode = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " shares its character";
    EXPECT_EQ(unicodeToCp437(unicode), std::optional<std::uint8_t>(code)) << "code " << code;
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
  for (char32_t c : {U'\u20AC', U'\u00C0', U'\u4E00', U'\U0001F600', char32_t{0x110000}})
    EXPECT_EQ(unicodeToCp437(c), std::nullopt) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace strav
