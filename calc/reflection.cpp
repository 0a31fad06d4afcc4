#include "calc/reflection.h"

#include <cmath>

#include "calc/single.h"

namespace strav {
namespace {

constexpr float kPi = 3.14159f;  // turns the angle into the left half-plane when Gr < 0

}  // namespace

Reflection impedanceToReflection(float Zo, Impedance Z) {
  guardZero(Z.R, kReflectionZeroGuard);
  guardZero(Z.X, kReflectionZeroGuard);
  const float r = storedQuotient(Z.R, Zo);
  const float x = storedQuotient(Z.X, Zo);
  const double r2 = double{r} * r;
  const double x2 = double{x} * x;
  // (r + 1)^2 + x^2, and the numerator r^2 - 1 + x^2, grouped as written.
  const double denominator = ((r2 + 2.0 * r) + 1.0) + x2;
  float gammaReal = store(quotient((r2 - 1.0) + x2, denominator));
  const float gammaImag = store(quotient(2.0 * x, denominator));
  // A zero real part would divide the arctangent by zero; it stands in for this call only.
  if (gammaReal == 0) gammaReal = kReflectionZeroGuard;
  // One-argument arctangent plus the shortened pi: not atan2, whose range and constant differ.
  Reflection gamma;
  gamma.theta = store(std::atan(quotient(gammaImag, gammaReal)));
  if (gammaReal < 0) gamma.theta = store(gamma.theta + double{kPi});
  gamma.mag = store(root(double{gammaReal} * gammaReal + double{gammaImag} * gammaImag));
  return gamma;
}

Impedance reflectionToImpedance(float Zo, Reflection gamma) {
  const double m = gamma.mag;
  const double angle = gamma.theta;
  const double denominator = (m * m - 2.0 * m * std::cos(angle)) + 1.0;  // |1 - Gamma|^2
  return {.R = store(quotient(Zo * (1.0 - m * m), denominator)),
          .X = store(quotient(2.0 * Zo * m * std::sin(angle), denominator))};
}

}  // namespace strav
