// What a study computes from its results: the percentiles as defined, Wilson's interval against
// published values, and the variance shares of results whose linear part is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/tolerance/random_stream.h"
#include "analysis/tolerance/sample_statistics.h"
#include "analysis/tolerance/tolerance_study.h"
#include "analysis/tolerance/variance_shares.h"

namespace strav {
namespace {

TEST(Statistics, PercentilesInterpolateTheOrderStatisticsAtRankNMinusOneTimesP) {
  const std::vector<double> sorted = {1, 2, 4, 8, 16};
  EXPECT_EQ(percentile(sorted, 0), 1);
  EXPECT_EQ(percentile(sorted, 50), 4);
  EXPECT_EQ(percentile(sorted, 100), 16);
  EXPECT_DOUBLE_EQ(percentile(sorted, 5), 1.2);    // rank 0.2
  EXPECT_DOUBLE_EQ(percentile(sorted, 95), 14.4);  // rank 3.8: 8 + 0.8 (16 - 8)
  EXPECT_EQ(percentile({7}, 99), 7);

  const ResultSummary summary = summarize({2, 4, 4, 4, 5, 5, 7, 9});
  EXPECT_DOUBLE_EQ(summary.mean, 5);
  EXPECT_DOUBLE_EQ(summary.sigma, std::sqrt(32.0 / 7));  // divided by N - 1
  EXPECT_DOUBLE_EQ(summary.percentiles[2], 4.5);
  EXPECT_EQ(summarize({3}).sigma, 0);

  // The summary selects its order statistics; they are those of the sorted values, bit for bit.
  for (const std::size_t count : {2u, 3u, 100u, 1001u}) {
    std::vector<double> values;
    RandomStream stream = RandomStream::forSample(8, count);
    for (std::size_t i = 0; i < count; ++i) values.push_back(std::floor(stream.uniformOpen() * 50));
    std::vector<double> ordered = values;
    std::sort(ordered.begin(), ordered.end());
    const ResultSummary selected = summarize(values, 4);
    for (std::size_t i = 0; i < kReportedPercentiles.size(); ++i)
      EXPECT_EQ(selected.percentiles[i], percentile(ordered, kReportedPercentiles[i])) << count;
  }
}

TEST(Statistics, WilsonsIntervalHasThePublishedBoundsAndStaysInsideZeroToOne) {
  struct Case {
    std::size_t passed, total;
    double low, high;
  };
  // Newcombe (1998), "Two-sided confidence intervals for the single proportion", table I.
  const Case cases[] = {
      {81, 263, 0.2553, 0.3662},
      {15, 148, 0.0624, 0.1605},
      {0, 20, 0.0, 0.1611},
      {1, 29, 0.0061, 0.1718},
  };
  for (const Case& c : cases) {
    const Interval interval = wilsonInterval(c.passed, c.total);
    EXPECT_NEAR(interval.low, c.low, 5e-5) << c.passed << "/" << c.total;
    EXPECT_NEAR(interval.high, c.high, 5e-5) << c.passed << "/" << c.total;
  }
  EXPECT_EQ(wilsonInterval(0, 10000).low, 0.0);
  const Interval all = wilsonInterval(100, 100);
  EXPECT_NEAR(all.low, 0.963, 5e-4);
  EXPECT_EQ(all.high, 1.0);
}

TEST(VarianceShares, GiveEachInputItsSlopeTimesSigmaSquaredAndNormalised) {
  // y = 2 a - 3 b + 0 c + a little noise; sigma a = 1, b = 0.5, c = 2: (2 x 1)^2 = 4 against
  // (3 x 0.5)^2 = 2.25, so a explains 0.64 and b 0.36.
  const std::vector<double> sigmas = {1, 0.5, 2};
  std::vector<double> inputs, results;
  for (std::uint64_t i = 0; i < 5000; ++i) {
    RandomStream stream = RandomStream::forSample(5, i);
    const double a =
        sampledValue(Distribution::uniform, 1, 1 * std::sqrt(3.0), stream.uniformOpen());
    const double b = sampledValue(Distribution::normal, 2, 1.5, stream.uniformOpen());
    const double c = sampledValue(Distribution::normal, 3, 6, stream.uniformOpen());
    const double noise = 1e-3 * (stream.uniformOpen() - 0.5);
    inputs.insert(inputs.end(), {a, b, c});
    results.push_back(2 * a - 3 * b + noise);
  }
  const auto shares = varianceShares(inputs, 3, results, sigmas);
  ASSERT_TRUE(shares);
  EXPECT_NEAR((*shares)[0], 4 / 6.25, 1e-4);
  EXPECT_NEAR((*shares)[1], 2.25 / 6.25, 1e-4);
  EXPECT_NEAR((*shares)[2], 0, 1e-6);

  // An input of no spread has the share 0; too few samples, or nothing explained, tell nothing.
  const auto withFixed = varianceShares(inputs, 3, results, {1, 0.5, 0});
  ASSERT_TRUE(withFixed);
  EXPECT_EQ((*withFixed)[2], 0);
  EXPECT_FALSE(varianceShares({1, 2}, 1, {1, 2}, {1}));
  EXPECT_FALSE(varianceShares(inputs, 3, std::vector<double>(results.size(), 5.0), sigmas));
}

}  // namespace
}  // namespace strav
