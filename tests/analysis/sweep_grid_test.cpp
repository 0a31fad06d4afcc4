#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "analysis/sweep.h"

namespace strav {
namespace {

TEST(SweepRange, ParsesTheThreeParts) {
  const SweepRange range = parseSweepRange("100:3.5e3:25", true);
  EXPECT_EQ(range.first, 100.0f);
  EXPECT_EQ(range.last, 3500.0f);
  EXPECT_EQ(range.count, 25);
  EXPECT_TRUE(range.logarithmic);
  EXPECT_EQ(parseSweepRange("0.1D1:2:1", false).first, 1.0f);  // the D exponent of the line input
  EXPECT_EQ(parseSweepRange(" 1 : 2 : 3 ", false).count, 3);   // blanks, as the options allow
}

TEST(SweepRange, RejectsMalformedTexts) {
  for (const char* text : {"", "100", "100:200", "100:200:", "100:200:5:6", "a:200:5", "100:2x:5",
                           "100:200:-5", "100:200:2.5", "100:200:5x", "1e99:2:3"})
    EXPECT_THROW(parseSweepRange(text, false), std::invalid_argument) << '"' << text << '"';
}

TEST(SweepFrequencies, LinearStepsEndExactlyAtBothEnds) {
  const auto f = sweepFrequencies({100, 200, 11, false});
  ASSERT_EQ(f.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(f[i], 100.0f + 10.0f * static_cast<float>(i)) << i;
  // A falling sweep runs the other way.
  const auto down = sweepFrequencies({3000, 1, 4, false});
  EXPECT_EQ(down, (std::vector<float>{3000, static_cast<float>(3000 - 2999.0 / 3),
                                      static_cast<float>(3000 - 2999.0 * 2 / 3), 1}));
  // Each value is rounded once from the double, not accumulated: the 1/3 steps stay on the grid.
  const auto thirds = sweepFrequencies({0, 1, 4, false});
  EXPECT_EQ(thirds[1], static_cast<float>(1.0 / 3));
  EXPECT_EQ(thirds[2], static_cast<float>(2.0 / 3));
}

TEST(SweepFrequencies, LogarithmicStepsHaveEqualRatios) {
  const auto f = sweepFrequencies({1, 10000, 5, true});
  ASSERT_EQ(f.size(), 5u);
  const float expected[] = {1, 10, 100, 1000, 10000};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(f[i], expected[i], expected[i] * 1e-6) << i;
  EXPECT_EQ(f.front(), 1.0f);
  EXPECT_EQ(f.back(), 10000.0f);
}

TEST(SweepFrequencies, OnePointIsTheFirstFrequency) {
  EXPECT_EQ(sweepFrequencies({144, 144, 1, false}), std::vector<float>{144});
  EXPECT_EQ(sweepFrequencies({144, 300, 1, true}), std::vector<float>{144});
}

TEST(SweepFrequencies, RejectsGridsThatCannotBeMade) {
  const SweepRange bad[] = {
      {100, 200, 0, false},                    // no points
      {100, 200, kMaxSweepPoints + 1, false},  // too many
      {-1, 200, 5, false},                     // a negative frequency
      {0, 200, 5, true},                       // log through 0
      {144, 144, 3, false},                    // one frequency three times
      {1000, 1000.001f, 1000, false},          // steps below single precision
  };
  for (const SweepRange& range : bad)
    EXPECT_THROW(sweepFrequencies(range), std::invalid_argument)
        << range.first << ":" << range.last << ":" << range.count << " log=" << range.logarithmic;
}

TEST(SweepOutput, CsvHasTheFaultColumnOnlyWhenARowFaulted) {
  const std::vector<SweepPoint> good = {{144, -1050.5f, 1.05f, -1160.25f, "", {}, {}},
                                        {300, 2.5f, -212.125f, 1.3f, "", {}, {}}};
  EXPECT_EQ(sweepCsv(good),
            "f_MHz,X1_ohm,C1_pF,L1_nH\n"
            "144,-1050.5,1.05,-1160.25\n"
            "300,2.5,-212.125,1.3\n");
  std::vector<SweepPoint> mixed = good;
  mixed.insert(mixed.begin() + 1, SweepPoint{200, 0, 0, 0, "Division by zero", {}, {}});
  EXPECT_EQ(sweepCsv(mixed),
            "f_MHz,X1_ohm,C1_pF,L1_nH,fault\n"
            "144,-1050.5,1.05,-1160.25,\n"
            "200,,,,Division by zero\n"
            "300,2.5,-212.125,1.3,\n");
}

TEST(SweepOutput, JsonIsAListOfObjectsWithTheSameKeys) {
  const std::vector<SweepPoint> rows = {{144, -1050.5f, 1.5f, -1160.25f, "", {}, {}},
                                        {200, 0, 0, 0, "Overflow", {}, {}}};
  EXPECT_EQ(sweepJson(rows),
            "[\n"
            "  {\"f_MHz\": 144, \"X1_ohm\": -1050.5, \"C1_pF\": 1.5, \"L1_nH\": -1160.25},\n"
            "  {\"f_MHz\": 200, \"X1_ohm\": null, \"C1_pF\": null, \"L1_nH\": null, "
            "\"fault\": \"Overflow\"}\n"
            "]\n");
  EXPECT_EQ(sweepJson({}), "[]\n");
}

}  // namespace
}  // namespace strav
