// The text of --tolerance: what it accepts, what it refuses and why, and how percentages and
// termination names resolve on a stub.

#include "analysis/tolerance/tolerance_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace strav {
namespace {

TEST(ToleranceText, ReadsAbsoluteAndRelativeAmountsInTheirOrder) {
  const auto items = parseToleranceText("w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1");
  ASSERT_TRUE(items) << items.reason();
  const std::vector<std::string> names = {"w1", "w2", "l", "h", "Er", "t", "C"};
  const std::vector<double> amounts = {0.05, 0.05, 0.1, 5, 2, 5, 0.1};
  const std::vector<bool> relative = {false, false, false, true, true, false, false};
  ASSERT_EQ(items->size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ((*items)[i].name, names[i]);
    EXPECT_EQ((*items)[i].amount, amounts[i]) << names[i];
    EXPECT_EQ((*items)[i].relative, relative[i]) << names[i];
  }
  const auto spaced = parseToleranceText(" l = 1e-1 , h=5 % ");
  ASSERT_TRUE(spaced) << spaced.reason();
  EXPECT_EQ((*spaced)[0].amount, 0.1);
  EXPECT_TRUE((*spaced)[1].relative);
}

TEST(ToleranceText, RefusesWhatIsNotAListOfNonNegativeAmountsSayingWhichPart) {
  struct Case {
    const char* text;
    const char* reasonHolds;
  };
  const Case cases[] = {
      {"", "no tolerance"},
      {"l", "\"l\" is not NAME=AMOUNT"},
      {"l=0.1,", "\"\" is not NAME=AMOUNT"},
      {"=0.1", "names no input"},
      {"l=", "the amount is not a number"},
      {"l=abc", "\"l=abc\": the amount"},
      {"l=-0.1", "\"l=-0.1\": the amount is not a number >= 0"},
      {"l=5%%", "the amount"},
      {"l=inf", "the amount"},
      {"l=nan", "the amount"},
      {"l=1e999", "the amount"},
      {"l=0x10", "the amount"},
  };
  for (const Case& c : cases) {
    const auto items = parseToleranceText(c.text);
    ASSERT_FALSE(items) << c.text;
    EXPECT_NE(items.reason().find(c.reasonHolds), std::string::npos)
        << c.text << ": " << items.reason();
  }
}

TEST(ToleranceText, ResolvesPercentagesOnTheNominalStubAndChecksTheNamesAgainstIt) {
  StubSpec stub;  // n = 8, w1 1, w2 3, l 10, h 1.6, Er 4.5, shorted end
  stub.end = {EndKind::capacitance, 0.5};
  const auto resolved = resolveTolerances(*parseToleranceText("h=5%,Er=2%,C=10%,l=0.1"), stub);
  ASSERT_TRUE(resolved) << resolved.reason();
  EXPECT_DOUBLE_EQ((*resolved)[0].absolute, 0.08);
  EXPECT_DOUBLE_EQ((*resolved)[1].absolute, 0.09);
  EXPECT_DOUBLE_EQ((*resolved)[2].absolute, 0.05);
  EXPECT_EQ((*resolved)[2].input, ToleranceInput::termination);
  EXPECT_DOUBLE_EQ((*resolved)[3].absolute, 0.1);

  struct Case {
    const char* text;
    const char* reasonHolds;
  };
  const Case cases[] = {
      {"w3=0.1", "unknown input \"w3\""},
      {"er=0.1", "unknown input \"er\""},
      {"l=0.1,l=0.2", "\"l\" is given twice"},
      {"C=0.1,X=1", "given twice (as C)"},
      {"L=0.1", "end 2 is a capacitance (C), not an inductance (L)"},
  };
  for (const Case& c : cases) {
    const auto bad = resolveTolerances(*parseToleranceText(c.text), stub);
    ASSERT_FALSE(bad) << c.text;
    EXPECT_NE(bad.reason().find(c.reasonHolds), std::string::npos)
        << c.text << ": " << bad.reason();
  }
  StubSpec shorted;
  EXPECT_NE(resolveTolerances(*parseToleranceText("C=0.1"), shorted).reason().find("shorted"),
            std::string::npos);
  // One section has one width: w1 and w2 both name it.
  StubSpec uniform;
  uniform.n = 1;
  uniform.w1_mm = uniform.w2_mm = 2;
  const auto one = resolveTolerances(*parseToleranceText("w1=10%"), uniform);
  ASSERT_TRUE(one) << one.reason();
  EXPECT_EQ((*one)[0].input, ToleranceInput::w2);
  EXPECT_DOUBLE_EQ((*one)[0].absolute, 0.2);
  EXPECT_NE(resolveTolerances(*parseToleranceText("w1=0.1,w2=0.1"), uniform)
                .reason()
                .find("given twice (as w1)"),
            std::string::npos);
}

}  // namespace
}  // namespace strav
