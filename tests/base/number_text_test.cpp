#include "base/number_text.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/fault.h"

namespace strav {
namespace {

struct ScanCase {
  const char* text;
  std::size_t length;  // 0: not a number
  const char* normalized;
};

TEST(ScanNumber, TakesTheLongestNumberAtTheStart) {
  const ScanCase cases[] = {
      {"12", 2, "12"},           {"-.5", 3, "-.5"},       {"+3.", 3, "+3."},
      {"1.5D3", 5, "1.5e3"},     {"2e-7x", 4, "2e-7"},    {"7E", 2, "7e0"},
      {"4.5,1.6", 3, "4.5"},     {"12abc", 2, "12"},      {"abc", 0, ""},
      {".", 0, ""},              {"-", 0, ""},            {" 1", 0, ""},
  };
  for (const ScanCase& c : cases) {
    const auto number = scanNumber(c.text);
    if (c.length == 0) {
      EXPECT_FALSE(number) << c.text;
      continue;
    }
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(number->length, c.length) << c.text;
    EXPECT_EQ(number->normalized, c.normalized) << c.text;
  }
}

TEST(WholeNumber, TakesANumberWithSpacesAroundItAndNothingElse) {
  const std::pair<const char*, const char*> numbers[] = {
      {"12", "12"}, {"  -.5 ", "-.5"}, {" 5D0 ", "5e0"}, {"7E", "7e0"}, {"+3.", "+3."}};
  for (const auto& [text, normalized] : numbers) {
    const auto number = wholeNumber(text);
    ASSERT_TRUE(number) << text;
    EXPECT_EQ(number->normalized, normalized) << text;
  }
  for (const char* text : {"", "   ", "1,5", "12abc", "abc", "1 2", "\t1", "1\t", "--1", "1e5e"})
    EXPECT_FALSE(wholeNumber(text)) << text;
}

TEST(SingleFromNumber, RoundsToNearestSingleAndFaultsBeyondRange) {
  EXPECT_EQ(singleFromNumber(*scanNumber("1E-05")), 1.0e-5f);
  EXPECT_EQ(singleFromNumber(*scanNumber("4.51")), 4.51f);
  EXPECT_EQ(singleFromNumber(*scanNumber("1e-60")), 0.0f);
  EXPECT_THROW(singleFromNumber(*scanNumber("1e39")), Fault);
}

TEST(IntegerFromNumber, RoundsTiesToEvenWithinSixteenBits) {
  EXPECT_EQ(integerFromNumber(*scanNumber("2.5")), 2);
  EXPECT_EQ(integerFromNumber(*scanNumber("3.5")), 4);
  EXPECT_EQ(integerFromNumber(*scanNumber("-32768")), -32768);
  EXPECT_EQ(integerFromNumber(*scanNumber("32767.4")), 32767);
  EXPECT_THROW(integerFromNumber(*scanNumber("32767.5")), Fault);
  EXPECT_THROW(integerFromNumber(*scanNumber("40000")), Fault);
}

}  // namespace
}  // namespace strav
