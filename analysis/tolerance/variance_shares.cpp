#include "analysis/tolerance/variance_shares.h"

#include <cmath>

namespace strav {
namespace {

/// Solves A x = b for a symmetric positive definite A (m x m, row after row) by Cholesky's
/// factorisation A = L L^T; nothing when A is not positive definite (an input that does not
/// vary among the samples).
std::optional<std::vector<double>> choleskySolve(std::vector<double> A, std::vector<double> b,
                                                 std::size_t m) {
  for (std::size_t j = 0; j < m; ++j) {
    double diagonal = A[j * m + j];
    for (std::size_t k = 0; k < j; ++k) diagonal -= A[j * m + k] * A[j * m + k];
    if (!(diagonal > 0)) return std::nullopt;
    A[j * m + j] = std::sqrt(diagonal);
    for (std::size_t i = j + 1; i < m; ++i) {
      double value = A[i * m + j];
      for (std::size_t k = 0; k < j; ++k) value -= A[i * m + k] * A[j * m + k];
      A[i * m + j] = value / A[j * m + j];
    }
  }
  for (std::size_t i = 0; i < m; ++i) {  // L y = b
    for (std::size_t k = 0; k < i; ++k) b[i] -= A[i * m + k] * b[k];
    b[i] /= A[i * m + i];
  }
  for (std::size_t i = m; i-- > 0;) {  // L^T x = y
    for (std::size_t k = i + 1; k < m; ++k) b[i] -= A[k * m + i] * b[k];
    b[i] /= A[i * m + i];
  }
  return b;
}

}  // namespace

std::optional<std::vector<double>> varianceShares(const std::vector<double>& inputs,
                                                  std::size_t count,
                                                  const std::vector<double>& results,
                                                  const std::vector<double>& sigmas) {
  // The inputs that vary take part in the fit, each in units of its own sigma.
  std::vector<std::size_t> varying;
  for (std::size_t j = 0; j < count; ++j)
    if (sigmas[j] > 0) varying.push_back(j);
  const std::size_t m = varying.size();
  const std::size_t n = results.size();
  std::vector<double> shares(count, 0.0);
  if (m == 0 || n <= m + 1) return std::nullopt;

  std::vector<double> inputMeans(m, 0.0);
  double resultMean = 0;
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t a = 0; a < m; ++a) inputMeans[a] += inputs[s * count + varying[a]];
    resultMean += results[s];
  }
  for (double& mean : inputMeans) mean /= static_cast<double>(n);
  resultMean /= static_cast<double>(n);

  // The normal equations of the centred, scaled inputs u_a = (x_a - mean_a) / sigma_a.
  std::vector<double> normal(m * m, 0.0);
  std::vector<double> right(m, 0.0);
  std::vector<double> u(m);
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t a = 0; a < m; ++a)
      u[a] = (inputs[s * count + varying[a]] - inputMeans[a]) / sigmas[varying[a]];
    const double y = results[s] - resultMean;
    for (std::size_t a = 0; a < m; ++a) {
      right[a] += u[a] * y;
      for (std::size_t b = 0; b <= a; ++b) normal[a * m + b] += u[a] * u[b];
    }
  }
  for (std::size_t a = 0; a < m; ++a)
    for (std::size_t b = 0; b < a; ++b) normal[b * m + a] = normal[a * m + b];

  // Each coefficient is the result's change for one sigma of its input: slope times sigma.
  const std::optional<std::vector<double>> perSigma = choleskySolve(normal, right, m);
  if (!perSigma) return std::nullopt;
  double total = 0;
  for (const double c : *perSigma) total += c * c;
  if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
  for (std::size_t a = 0; a < m; ++a) shares[varying[a]] = (*perSigma)[a] * (*perSigma)[a] / total;
  return shares;
}

}  // namespace strav
