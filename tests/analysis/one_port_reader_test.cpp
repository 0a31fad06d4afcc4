// The Touchstone 1.1 one-port reader: the option line's units, parameter, format and reference,
// the points converted to S11, and each malformed file's line named.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/touchstone_reader.h"

namespace strav {
namespace {

TEST(OnePortReader, EachFormatAndUnitGivesTheSameReflection) {
  // S11 = 0.5 at -60 degrees at 1 GHz, written every way the option line allows.
  const std::complex<double> s = std::polar(0.5, -60 * std::numbers::pi / 180);
  const struct {
    const char* text;
    double f_MHz;
  } cases[] = {
      {"# GHz S MA R 50\n1 0.5 -60\n", 1000},
      {"# mhz s db r 50\n1000 -6.020599913279624 -60\n", 1000},
      {"!c\n#KHZ RI\n1000000 0.25 -0.4330127018922193 ! end\n", 1000},
      {"# HZ S RI R 50\n1e9 0.25 -0.4330127018922193\n", 1000},
      {"1 0.5 -60\n", 1000},  // no option line: GHz S MA R 50
  };
  for (const auto& c : cases) {
    const Outcome<OnePortMeasurement> data = readOnePort(c.text);
    ASSERT_TRUE(data) << c.text << ": " << data.reason();
    EXPECT_DOUBLE_EQ(data->f_MHz.at(0), c.f_MHz) << c.text;
    EXPECT_NEAR(std::abs(data->s11.at(0) - s), 0, 1e-12) << c.text;
    EXPECT_EQ(data->referenceOhm, 50) << c.text;
  }
}

TEST(OnePortReader, ImpedanceAndAdmittanceAreNormalisedToTheReference) {
  // z = 2 - j1 against R 75: Z = 150 - j75 ohm, which impedanceAt gives back.
  const Outcome<OnePortMeasurement> z = readOnePort("# MHZ Z RI R 75\n100 2 -1\n");
  ASSERT_TRUE(z) << z.reason();
  EXPECT_NEAR(std::abs(z->impedanceAt(100) - std::complex<double>(150, -75)), 0, 1e-9);
  const Outcome<OnePortMeasurement> y = readOnePort("# MHZ Y RI R 75\n100 0.4 0.2\n");
  ASSERT_TRUE(y) << y.reason();
  EXPECT_NEAR(std::abs(y->impedanceAt(100) - 75.0 / std::complex<double>(0.4, 0.2)), 0, 1e-9);
}

TEST(OnePortReader, InterpolatesLinearlyBetweenPoints) {
  const Outcome<OnePortMeasurement> data = readOnePort("# MHZ S RI R 50\n100 0 0\n200 0.5 -0.5\n");
  ASSERT_TRUE(data);
  EXPECT_NEAR(std::abs(data->s11At(150) - std::complex<double>(0.25, -0.25)), 0, 1e-15);
  EXPECT_EQ(data->s11At(200), std::complex<double>(0.5, -0.5));
}

TEST(OnePortReader, AMalformedFileNamesItsLine) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"# MHZ S RI R 50\n100 0 0\n200 0.1 0.2 0.3 0.4\n", "line 3: a one-port data line holds 3 numbers (f and a pair), not 5"},
      {"# MHZ S RI R 50\n! two\n100 0 x\n", "line 3: not a number: \"x\""},
      {"# MHZ S RI R 50\n200 0 0\n100 0 0\n", "line 3: the frequencies must rise (100 follows 200)"},
      {"# MHZ S QQ R 50\n", "line 1: the option line cannot hold \"QQ\""},
      {"# MHZ S RI R\n", "line 1: R must be followed by the reference resistance in ohm"},
      {"# MHZ S RI R -5\n", "line 1: the reference resistance must be above 0 ohm, not -5"},
      {"100 0 0\n# MHZ S RI R 50\n", "line 2: the option line must come before the data"},
      {"[Version] 2.0\n", "line 1: a Touchstone 2 keyword ([Version]): only Touchstone 1.1 is read"},
      {"# MHZ H RI R 50\n", "line 1: the parameter H belongs to two-ports; a one-port is S, Z or Y"},
      {"! nothing\n", "the file holds no data line"},
  };
  for (const auto& c : cases) {
    const Outcome<OnePortMeasurement> data = readOnePort(c.text);
    ASSERT_FALSE(data) << c.text;
    EXPECT_EQ(data.reason(), c.reason) << c.text;
  }
}

TEST(OnePortReader, OnlyTheFirstOptionLineCounts) {
  const Outcome<OnePortMeasurement> data = readOnePort("# MHZ S RI R 50\n# GHZ S MA R 75\n1 0.1 0\n");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->f_MHz.at(0), 1);
  EXPECT_EQ(data->referenceOhm, 50);
}

}  // namespace
}  // namespace strav
