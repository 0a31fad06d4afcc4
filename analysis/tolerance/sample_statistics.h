#pragma once
// What a study says of its results: mean, spread, percentiles, and the yield inside a window
// with its confidence interval.

#include <array>
#include <cstddef>
#include <vector>

namespace strav {

/// The percentiles every study reports.
inline constexpr std::array<double, 5> kReportedPercentiles = {1, 5, 50, 95, 99};

struct ResultSummary {
  double mean = 0;
  double sigma = 0;  ///< the sample standard deviation (divided by N - 1; 0 for one value)
  std::array<double, 5> percentiles{};  ///< at kReportedPercentiles
};

/// The summary of `values` (at least one), on `jobs` threads (0: every core). Sums run in the
/// order given, so the same values in the same order give the same bits on any threads.
ResultSummary summarize(const std::vector<double>& values, int jobs = 1);

/// The P-th percentile of sorted values (at least one): the order statistics interpolated
/// linearly at rank (N - 1) P / 100 counted from 0, Hyndman and Fan's definition 7 (R's and
/// numpy's default): P = 0 is the least value, 100 the greatest, 50 the median.
double percentile(const std::vector<double>& sorted, double P);

struct Interval {
  double low = 0;
  double high = 0;
};

/// z of a two-sided 95 % interval: the normal's 97.5 % point.
inline constexpr double kZ95 = 1.959963984540054;

/// Wilson's score interval (1927) for a proportion of `passed` in `total` (> 0) at the normal
/// deviate z: the p with |passed/total - p| <= z sqrt(p (1 - p) / total). Unlike the plain
/// p +- z sqrt(p(1-p)/N) it stays inside [0, 1] and does not collapse to a point at 0 or N.
Interval wilsonInterval(std::size_t passed, std::size_t total, double z = kZ95);

}  // namespace strav
