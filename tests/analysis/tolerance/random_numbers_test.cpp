// The study's own random numbers: the generator's streams, the logarithm and the normal quantile
// that every build computes alike, and the spread of the values they give.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "analysis/tolerance/normal_quantile.h"
#include "analysis/tolerance/random_stream.h"
#include "analysis/tolerance/tolerance_study.h"

namespace strav {
namespace {

TEST(RandomStream, SplitMixGivesThePublishedSequence) {
  // splitmix64 from state 0: the sequence of Vigna's reference splitmix64.c.
  std::uint64_t state = 0;
  EXPECT_EQ(splitMix64(state), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(splitMix64(state), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(splitMix64(state), 0x06c45d188009454fULL);
}

TEST(RandomStream, EachSampleHasItsOwnStreamMadeFromTheSeedAndTheIndexAlone) {
  std::set<std::uint64_t> firsts;
  for (std::uint64_t seed : {0ULL, 1ULL, 2ULL}) {
    for (std::uint64_t index = 0; index < 1000; ++index) {
      RandomStream a = RandomStream::forSample(seed, index);
      RandomStream b = RandomStream::forSample(seed, index);
      const std::uint64_t first = a.next();
      EXPECT_EQ(first, b.next());
      firsts.insert(first);
    }
  }
  // Neighbouring seeds and indexes share no stream (seed s, index i + 1 is not seed s + 1, i).
  EXPECT_EQ(firsts.size(), 3000u);
}

TEST(RandomStream, UniformNumbersLieStrictlyInsideTheUnitIntervalAndSpreadEvenly) {
  RandomStream stream = RandomStream::forSample(7, 0);
  constexpr int kCount = 200000;
  std::vector<int> tenths(10, 0);
  double sum = 0;
  for (int i = 0; i < kCount; ++i) {
    const double u = stream.uniformOpen();
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    ++tenths[static_cast<std::size_t>(u * 10)];
  }
  // The mean's sigma is sqrt(1/12 / N) = 6.5e-4: 5 sigma.
  EXPECT_NEAR(sum / kCount, 0.5, 3.2e-3);
  // A chi-square of 10 cells (9 degrees of freedom) below 27.9 at the 0.1 % level.
  double chi2 = 0;
  for (const int n : tenths) chi2 += (n - kCount / 10.0) * (n - kCount / 10.0) / (kCount / 10.0);
  EXPECT_LT(chi2, 27.9);
}

TEST(PortableLog, LiesWithinTwoUlpOfTheLibrarysLogarithm) {
  RandomStream stream = RandomStream::forSample(3, 3);
  std::vector<double> xs = {1.0,
                            2.0,
                            0.5,
                            0.7071067811865476,
                            1.4142135623730951,
                            1e-300,
                            4.9e-324,
                            1e300,
                            1.7976931348623157e308,
                            0.9999999999999999,
                            1.0000000000000002};
  for (int i = 0; i < 100000; ++i) {
    // Random bit patterns of positive finite doubles, and the uniforms the sampler draws.
    const std::uint64_t bits = stream.next() & 0x7fefffffffffffffULL;
    xs.push_back(std::bit_cast<double>(bits));
    xs.push_back(stream.uniformOpen());
  }
  for (const double x : xs) {
    if (!(x > 0)) continue;
    const double ours = portableLog(x);
    const double theirs = std::log(x);
    if (theirs == 0) {
      EXPECT_EQ(ours, 0.0) << x;
      continue;
    }
    const double ulp = std::nextafter(std::fabs(theirs), INFINITY) - std::fabs(theirs);
    ASSERT_LE(std::fabs(ours - theirs), 2 * ulp) << "x = " << x;
  }
}

/// The normal distribution function, from the library's erfc.
double Phi(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

TEST(NormalQuantile, InvertsTheDistributionFunctionToAFewUlpFromTheCentreToTheFarTails) {
  // Phi(z(p)) = p, judged by the relative error of the smaller tail; the far tail (p < 1.4e-11)
  // takes the third of AS 241's regions. In the tail Phi's relative change is about |z| dz, so
  // a relative error e of z shows as z^2 e: the bound is z's own error of 2e-15 (9 ulp).
  for (double p = 1e-300; p < 0.5; p *= 1.37) {
    const double z = normalQuantile(p);
    EXPECT_NEAR(Phi(z) / p, 1.0, 2e-15 * std::max(4.0, z * z)) << "p = " << p;
    const double upper = 1 - p;  // the upper tail mirrors the lower one, at the p it can hold
    if (upper < 1) {
      EXPECT_NEAR(normalQuantile(upper), -normalQuantile(1 - upper), 1e-12) << p;
    }
  }
  for (double p = 0.01; p < 1; p += 0.01) EXPECT_NEAR(Phi(normalQuantile(p)), p, 1e-15) << p;
  EXPECT_EQ(normalQuantile(0.5), 0.0);
  EXPECT_NEAR(normalQuantile(0.975), 1.959963984540054, 1e-15);
  EXPECT_NEAR(normalQuantile(0.00135), -3.0, 2e-4);  // the 3 sigma of a tolerance
}

/// Kolmogorov-Smirnov's statistic of `values` against the distribution function F.
template <typename F>
double ksStatistic(std::vector<double> values, F cdf) {
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  double d = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double c = cdf(values[i]);
    d = std::max({d, (static_cast<double>(i) + 1) / n - c, c - static_cast<double>(i) / n});
  }
  return d;
}

TEST(SampledValue, NormalTolerancesAreThreeSigmaAndUniformOnesTheHalfWidth) {
  constexpr int kCount = 20000;
  std::vector<double> normal, uniform;
  for (int i = 0; i < kCount; ++i) {
    RandomStream stream = RandomStream::forSample(11, static_cast<std::uint64_t>(i));
    const double u = stream.uniformOpen();
    normal.push_back(sampledValue(Distribution::normal, 10, 0.3, u));
    uniform.push_back(sampledValue(Distribution::uniform, 10, 0.3, u));
  }
  // The 1 % critical value of the Kolmogorov-Smirnov statistic is 1.63 / sqrt(N).
  const double critical = 1.63 / std::sqrt(static_cast<double>(kCount));
  EXPECT_LT(ksStatistic(normal, [](double x) { return Phi((x - 10) / 0.1); }), critical);
  EXPECT_LT(ksStatistic(uniform, [](double x) { return std::clamp((x - 9.7) / 0.6, 0.0, 1.0); }),
            critical);
  EXPECT_DOUBLE_EQ(toleranceSigma(Distribution::normal, 0.3), 0.1);
  EXPECT_DOUBLE_EQ(toleranceSigma(Distribution::uniform, 0.3), 0.3 / std::sqrt(3.0));
}

TEST(SampledValue, TheFirstSamplesOfASeedAreTheseInEveryBuild) {
  // Pinned bits: the web build and the native one must draw exactly these.
  RandomStream stream = RandomStream::forSample(1, 0);
  const double u = stream.uniformOpen();
  const double z = normalQuantile(u);
  RandomStream later = RandomStream::forSample(1, 99999);
  const double zLater = normalQuantile(later.uniformOpen());
  EXPECT_EQ(u, 0x1.820ba664d8c79p-2) << std::hexfloat << u;
  EXPECT_EQ(z, -0x1.40e599140688cp-2) << std::hexfloat << z;
  EXPECT_EQ(zLater, 0x1.14a79b6c7a853p+0) << std::hexfloat << zLater;
}

}  // namespace
}  // namespace strav
