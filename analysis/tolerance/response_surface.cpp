#include "analysis/tolerance/response_surface.h"

#include "analysis/tolerance/cholesky_solve.h"

namespace strav {

void ResponseSurface::termsAt(const double* x, double* terms) const {
  const std::size_t m = centre_.size();
  std::size_t t = 0;
  terms[t++] = 1;
  for (std::size_t j = 0; j < m; ++j) terms[t++] = (x[j] - centre_[j]) / scale_[j];
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t k = j; k < m; ++k) terms[t++] = terms[1 + j] * terms[1 + k];
}

std::optional<ResponseSurface> ResponseSurface::fit(const std::vector<double>& inputs,
                                                    std::size_t count,
                                                    const std::vector<double>& results,
                                                    const std::vector<double>& centre,
                                                    const std::vector<double>& scale) {
  ResponseSurface surface;
  surface.centre_ = centre;
  surface.scale_ = scale;
  const std::size_t P = termCount(count);
  const std::size_t rows = results.size();
  if (rows < P) return std::nullopt;
  // The normal equations, summed in the samples' order.
  std::vector<double> normal(P * P, 0.0);
  std::vector<double> right(P, 0.0);
  std::vector<double> terms(P);
  for (std::size_t s = 0; s < rows; ++s) {
    surface.termsAt(&inputs[s * count], terms.data());
    for (std::size_t a = 0; a < P; ++a) {
      right[a] += terms[a] * results[s];
      for (std::size_t b = 0; b <= a; ++b) normal[a * P + b] += terms[a] * terms[b];
    }
  }
  for (std::size_t a = 0; a < P; ++a)
    for (std::size_t b = 0; b < a; ++b) normal[b * P + a] = normal[a * P + b];
  std::optional<std::vector<double>> coefficients = choleskySolve(normal, right, P);
  if (!coefficients) return std::nullopt;
  surface.coefficients_ = std::move(*coefficients);
  return surface;
}

double ResponseSurface::operator()(const double* x) const {
  std::vector<double> terms(coefficients_.size());
  termsAt(x, terms.data());
  double sum = 0;
  for (std::size_t a = 0; a < terms.size(); ++a) sum += coefficients_[a] * terms[a];
  return sum;
}

}  // namespace strav
