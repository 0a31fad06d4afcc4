#pragma once
// How much of a result's spread each input explains, to first order, from the samples.

#include <cstddef>
#include <optional>
#include <vector>

namespace strav {

/// The share of the result's variance each input explains to first order: the result is fitted
/// by least squares as a linear function of the sampled inputs, each input's slope (its
/// derivative, where the result is linear across the tolerances) is multiplied by the input's
/// sigma, squared, and the squares are normalised to sum to 1.
///
/// `inputs` holds `count` values a sample (the sampled inputs, row after row), `results` one a
/// sample, `sigmas` the sigma of each input's distribution. An input of sigma 0 has the share 0.
/// Nothing when the samples cannot tell (no more samples than inputs, or no spread explained).
/// The sums run on `jobs` threads (0: every core) in fixed blocks of samples, added in their
/// order, and the solve is written out, so every build and any number of threads give the same
/// bits.
std::optional<std::vector<double>> varianceShares(const std::vector<double>& inputs,
                                                  std::size_t count,
                                                  const std::vector<double>& results,
                                                  const std::vector<double>& sigmas, int jobs = 1);

}  // namespace strav
