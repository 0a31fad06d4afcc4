#include "analysis/tolerance/variance_shares.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_for.h"
#include "analysis/tolerance/cholesky_solve.h"

namespace strav {
namespace {

// The samples a thread sums at a time.
constexpr std::size_t kBlock = 4096;
// The most inputs a fit takes: every slot of a stub that can carry a tolerance.
constexpr std::size_t kMostInputs = 8;

}  // namespace

std::optional<std::vector<double>> varianceShares(const std::vector<double>& inputs,
                                                  std::size_t count,
                                                  const std::vector<double>& results,
                                                  const std::vector<double>& sigmas, int jobs) {
  // The inputs that vary take part in the fit, each in units of its own sigma.
  std::vector<std::size_t> varying;
  for (std::size_t j = 0; j < count; ++j)
    if (sigmas[j] > 0) varying.push_back(j);
  const std::size_t m = varying.size();
  const std::size_t n = results.size();
  if (m == 0 || n <= m + 1 || m > kMostInputs) return std::nullopt;

  // The sums of u_a = (x_a - x_a of the first sample) / sigma_a, of y = the result less the
  // first result, and of their products, block by block on the threads. The blocks are fixed, and
  // their sums are added in their order, so the bits do not depend on the threads.
  const std::size_t width = m + 1;  // u_1 .. u_m, then y
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<double> scale(m);
  for (std::size_t a = 0; a < m; ++a) scale[a] = 1 / sigmas[varying[a]];
  std::vector<double> sums(blocks * width, 0.0);
  std::vector<double> products(blocks * width * width, 0.0);
  parallelFor(blocks, jobs, [&](std::size_t block) {
    double sum[kMostInputs + 1] = {};
    double product[(kMostInputs + 1) * (kMostInputs + 1)] = {};
    double v[kMostInputs + 1];
    for (std::size_t s = block * kBlock; s < std::min(n, (block + 1) * kBlock); ++s) {
      const double* x = &inputs[s * count];
      for (std::size_t a = 0; a < m; ++a) v[a] = (x[varying[a]] - inputs[varying[a]]) * scale[a];
      v[m] = results[s] - results[0];
      for (std::size_t a = 0; a < width; ++a) {
        sum[a] += v[a];
        for (std::size_t b = 0; b <= a; ++b) product[a * width + b] += v[a] * v[b];
      }
    }
    std::copy_n(sum, width, &sums[block * width]);
    std::copy_n(product, width * width, &products[block * width * width]);
  });
  std::vector<double> sum(width, 0.0);
  std::vector<double> product(width * width, 0.0);
  for (std::size_t block = 0; block < blocks; ++block) {
    for (std::size_t a = 0; a < width; ++a) sum[a] += sums[block * width + a];
    for (std::size_t k = 0; k < width * width; ++k)
      product[k] += products[block * width * width + k];
  }

  // The normal equations of the centred inputs: the products less the means' part.
  const double samples = static_cast<double>(n);
  std::vector<double> normal(m * m);
  std::vector<double> right(m);
  for (std::size_t a = 0; a < m; ++a) {
    for (std::size_t b = 0; b <= a; ++b)
      normal[a * m + b] = normal[b * m + a] = product[a * width + b] - sum[a] * sum[b] / samples;
    right[a] = product[m * width + a] - sum[m] * sum[a] / samples;
  }

  // Each coefficient is the result's change for one sigma of its input: slope times sigma.
  const std::optional<std::vector<double>> perSigma = choleskySolve(normal, right, m);
  if (!perSigma) return std::nullopt;
  double total = 0;
  for (const double c : *perSigma) total += c * c;
  if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
  std::vector<double> shares(count, 0.0);
  for (std::size_t a = 0; a < m; ++a) shares[varying[a]] = (*perSigma)[a] * (*perSigma)[a] / total;
  return shares;
}

}  // namespace strav
