#include "calc/fast_trig.h"

#include <cmath>

namespace strav::fast_trig {
namespace {

Tables build() {
  Tables t{};
  for (int j = 0; j <= kSteps; ++j) {
    const long double c = static_cast<long double>(j) / kSteps;
    // The coefficients b_k of 1/(1 + x^2) about c follow from (1 + x^2) y = 1 with x = c + d:
    // (1 + c^2) b_k + 2 c b_(k-1) + b_(k-2) = 0, b_0 = 1/(1 + c^2); atan gains b_k/(k + 1).
    const long double scale = 1.0L + c * c;
    long double b[kAtanTerms] = {};
    b[0] = 1.0L / scale;
    for (int k = 1; k < kAtanTerms; ++k) {
      b[k] = -(2.0L * c * b[k - 1] + (k >= 2 ? b[k - 2] : 0.0L)) / scale;
    }
    t.atanTerm[j][0] = static_cast<double>(std::atan(c));
    for (int k = 1; k < kAtanTerms; ++k) t.atanTerm[j][k] = static_cast<double>(b[k - 1] / k);
  }
  for (int j = -kSinCosHalf; j <= kSinCosHalf; ++j) {
    const long double x = static_cast<long double>(j) / kSteps;
    t.point[j + kSinCosHalf] = {static_cast<double>(std::sin(x)), static_cast<double>(std::cos(x))};
  }
  t.quarterTurn[0] = 0.0;
  t.quarterTurn[1] = M_PI_2;
  t.sign[0] = 1.0;
  t.sign[1] = -1.0;
  t.leftTurn[0] = 0.0;
  t.leftTurn[1] = 3.14159f;  // the single the transform adds for Gr < 0
  return t;
}

}  // namespace

const Tables& tables() {
  static const Tables built = build();
  return built;
}

}  // namespace strav::fast_trig
