#include "analysis/line_models/field/image_series.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace strav::field {

double slabReflection(double Er, double x) {
  const double K = (Er - 1.0) / (Er + 1.0);
  return -(K + x) / (1.0 + K * x);
}

namespace {

// Monomial coefficients (in x on [0, 1]) of the polynomial interpolating Gamma at the degree+1
// Chebyshev-Lobatto points, by Newton's divided differences expanded into powers.
std::vector<double> interpolate(double Er, int degree) {
  const int m = degree + 1;
  std::vector<double> nodes(m), diff(m);
  for (int i = 0; i < m; ++i) {
    nodes[i] = 0.5 * (1.0 - std::cos(std::numbers::pi * i / degree));
    diff[i] = slabReflection(Er, nodes[i]);
  }
  for (int level = 1; level < m; ++level) {
    for (int i = m - 1; i >= level; --i) {
      diff[i] = (diff[i] - diff[i - 1]) / (nodes[i] - nodes[i - level]);
    }
  }
  // Horner on the Newton form: p = d0 + (x - x0)(d1 + (x - x1)(d2 + ...)).
  std::vector<double> coefficients{diff[m - 1]};
  for (int i = m - 2; i >= 0; --i) {
    std::vector<double> next(coefficients.size() + 1, 0.0);
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
      next[k + 1] += coefficients[k];
      next[k] -= nodes[i] * coefficients[k];
    }
    next[0] += diff[i];
    coefficients = std::move(next);
  }
  return coefficients;
}

double evaluate(const std::vector<double>& c, double x) {
  double p = 0;
  for (auto it = c.rbegin(); it != c.rend(); ++it) p = p * x + *it;
  return p;
}

}  // namespace

SlabImages slabImages(double Er, double tolerance) {
  const double K = (Er - 1.0) / (Er + 1.0);
  if (K <= 0) return SlabImages{{0.0, -1.0}, 0.0};  // air: the ground's image alone
  SlabImages best;
  for (int degree = 2; degree <= 40; ++degree) {
    SlabImages trial{interpolate(Er, degree), 0.0};
    for (int i = 0; i <= 400; ++i) {
      const double x = i / 400.0;
      trial.interpolationError =
          std::max(trial.interpolationError, std::abs(evaluate(trial.weights, x) - slabReflection(Er, x)));
    }
    // The interpolant holds Gamma's two ends exactly; make them exact in the weights too.
    trial.weights[0] = -K;
    if (best.weights.empty() || trial.interpolationError < best.interpolationError) best = trial;
    if (trial.interpolationError < tolerance) break;
  }
  return best;
}

}  // namespace strav::field
