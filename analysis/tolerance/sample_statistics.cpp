#include "analysis/tolerance/sample_statistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_for.h"

namespace strav {

double percentile(const std::vector<double>& sorted, double P) {
  const double rank = static_cast<double>(sorted.size() - 1) * P / 100;
  const auto below = static_cast<std::size_t>(std::floor(rank));
  if (below + 1 >= sorted.size()) return sorted.back();
  const double fraction = rank - static_cast<double>(below);
  return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

ResultSummary summarize(const std::vector<double>& values, int jobs) {
  ResultSummary summary;
  const double n = static_cast<double>(values.size());
  // Piece 0 sums; each other piece selects the two order statistics of one percentile from a
  // copy of its own. The k-th least value is one number however it is found, so the pieces'
  // threads change no bit.
  parallelFor(kReportedPercentiles.size() + 1, jobs, [&](std::size_t piece) {
    if (piece == 0) {
      double sum = 0;
      for (const double v : values) sum += v;
      summary.mean = sum / n;
      // Two passes: the squares of the deviations, not the difference of two large sums.
      double squares = 0;
      for (const double v : values) squares += (v - summary.mean) * (v - summary.mean);
      summary.sigma = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
      return;
    }
    const std::size_t i = piece - 1;
    std::vector<double> order = values;
    const double rank = (n - 1) * kReportedPercentiles[i] / 100;
    const auto below = static_cast<std::ptrdiff_t>(std::floor(rank));
    const auto at = order.begin() + below;
    std::nth_element(order.begin(), at, order.end());
    const double next = at + 1 < order.end() ? *std::min_element(at + 1, order.end()) : *at;
    summary.percentiles[i] = *at + (rank - static_cast<double>(below)) * (next - *at);
  });
  return summary;
}

Interval wilsonInterval(std::size_t passed, std::size_t total, double z) {
  const double n = static_cast<double>(total);
  const double p = static_cast<double>(passed) / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double halfWidth = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // At 0 and at N the interval ends at 0 and at 1 exactly, where rounding would leave a hair.
  return {passed == 0 ? 0.0 : std::max(0.0, centre - halfWidth),
          passed == total ? 1.0 : std::min(1.0, centre + halfWidth)};
}

}  // namespace strav
