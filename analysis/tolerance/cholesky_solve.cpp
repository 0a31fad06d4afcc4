#include "analysis/tolerance/cholesky_solve.h"

#include <cmath>

namespace strav {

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

}  // namespace strav
