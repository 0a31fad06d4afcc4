#include "base/decimal_digits.h"

#include <gtest/gtest.h>

namespace strav {
namespace {

TEST(DecimalDigits, ThePointStandsAfterTheIntegerDigits) {
  const DecimalDigits small = decimalDigits(0.125, 4);
  EXPECT_EQ(small.digits, "1250");
  EXPECT_EQ(small.integerDigits, 0);
  const DecimalDigits large = decimalDigits(-2908.25, 6);
  EXPECT_EQ(large.digits, "290825");
  EXPECT_EQ(large.integerDigits, 4);
  EXPECT_EQ(large.at(-1), '0');
  EXPECT_EQ(large.at(6), '0');
  // 0.145 as a single lies a little below 0.145; its exact expansion says so.
  EXPECT_EQ(exactDecimalDigits(0.145f).digits.substr(0, 12), "144999995827");
  // The smallest subnormal single has 105 significant digits, all of them kept.
  EXPECT_EQ(exactDecimalDigits(1.0e-45f).digits.find_last_not_of('0') + 1, 105u);
}

TEST(KeepRoundedHalfUp, OnlyTheFirstDroppedDigitDecides) {
  struct Case {
    const char* digits;
    int first, count;
    const char* kept;
  } cases[] = {
      {"125", 0, 2, "13"},        // a tie rounds up, not to even
      {"1249999", 0, 2, "12"},    // what lies below the tie rounds down, however close
      {"999", 0, 2, "100"},       // the carry puts a 1 in front
      {"0512", 0, 1, "1"},        // the kept run may start with zeros
      {"12345", 1, 3, "235"},     // from the middle
      {"45", 2, 3, "000"},        // beyond the digits: zeros
      {"5", -1, 1, "1"},          // before the digits: zeros, and the first digit decides
  };
  for (const Case& c : cases) {
    DecimalDigits decimal;
    decimal.digits = c.digits;
    EXPECT_EQ(keepRoundedHalfUp(decimal, c.first, c.count), c.kept)
        << c.digits << " from " << c.first << ", " << c.count;
  }
}

}  // namespace
}  // namespace strav
