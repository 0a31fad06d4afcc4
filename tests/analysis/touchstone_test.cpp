#include "analysis/touchstone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/analysis/sweep_rows.h"
#include "tests/analysis/touchstone_reader.h"

namespace strav {
namespace {

TEST(ReflectionOfReactance, KnownPointsOfTheUnitCircle) {
  struct Case {
    double x, z0, re, im;
  };
  const Case cases[] = {
      {0, 50, -1, 0},    // a short
      {50, 50, 0, 1},    // +j Z0: a quarter turn
      {-50, 50, 0, -1},  // -j Z0
      {75, 75, 0, 1},    // the reference follows --z0
      {1e15, 50, 1, 0},  // nearly open: Im = 2 X Z0 / X^2 = 1e-13
  };
  for (const Case& c : cases) {
    const auto s = reflectionOfReactance(c.x, c.z0);
    EXPECT_NEAR(s.real(), c.re, 1e-12) << "X=" << c.x << " Z0=" << c.z0;
    EXPECT_NEAR(s.imag(), c.im, 1e-12) << "X=" << c.x << " Z0=" << c.z0;
  }
  // A lossless one-port reflects everything.
  for (const double x : {-1e5, -842.0, -3.5, 0.25, 12.7, 9e4})
    EXPECT_NEAR(std::abs(reflectionOfReactance(x, 50)), 1.0, 1e-15) << x;
}

TEST(TouchstoneText, ReadsBackToTheSameReflectionInRisingFrequency) {
  // Given in falling order, as a sweep from F1 > F2 delivers them, with one faulted row.
  const Sweep rows = test::sweepOf({
      test::row(3000.5, 12.75),
      test::row(2000.25, double{-0.001f}),
      test::failedRow(1500, "Overflow"),
      test::row(1000.125, -842.0625),
  });
  const std::string text = touchstoneText(rows, 50);
  EXPECT_NE(text.find("\n# MHZ S RI R 50\n"), std::string::npos) << text;
  EXPECT_NE(text.find("! 1500 MHz: no result (Overflow)\n"), std::string::npos) << text;

  const test::TouchstoneOnePort file = test::readTouchstoneOnePort(text);
  EXPECT_EQ(file.frequencyUnit, "MHZ");
  EXPECT_EQ(file.parameter, "S");
  EXPECT_EQ(file.referenceOhm, 50);
  ASSERT_EQ(file.frequencies, (std::vector<double>{1000.125, 2000.25, 3000.5}));
  const float x[] = {-842.0625f, -0.001f, 12.75f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(file.s11[i], reflectionOfReactance(x[i], 50)) << i;
}

TEST(TouchstoneText, OtherReferenceImpedanceIsInTheOptionLineAndTheData) {
  const Sweep rows = test::sweepOf({test::row(100, 75)});
  const auto file = test::readTouchstoneOnePort(touchstoneText(rows, 75));
  EXPECT_EQ(file.referenceOhm, 75);
  ASSERT_EQ(file.s11.size(), 1u);
  EXPECT_NEAR(file.s11[0].real(), 0, 1e-15);
  EXPECT_NEAR(file.s11[0].imag(), 1, 1e-15);
  EXPECT_EQ(test::readTouchstoneOnePort(touchstoneText(rows, 12.3)).referenceOhm, 12.3);
}

}  // namespace
}  // namespace strav
