#include "calc/reflection.h"

#include <cmath>

#include "calc/single.h"

namespace strav {

float reflection_detail::angleOf(float gammaImag, float gammaReal) {
  return store(std::atan(quotient(gammaImag, gammaReal)));
}

void impedanceToReflection(float& Zo, float& R, float& X, float& mag, float& theta) {
  AngleEstimate unused;
  impedanceToReflection(Zo, R, X, mag, theta, fast_trig::tables(), unused);
}

void reflectionToImpedance(float& Zo, float& R, float& X, float& mag, float& theta) {
  reflectionToImpedance(Zo, R, X, mag, theta, fast_trig::tables(), AngleEstimate{theta});
}

void impedanceToReflectionByLibrary(float& Zo, float& R, float& X, float& mag, float& theta) {
  using namespace reflection_detail;
  guardZero(R, kZeroGuard);
  guardZero(X, kZeroGuard);
  const float r = storedQuotient(R, Zo);
  const float x = storedQuotient(X, Zo);
  const double r2 = double{r} * r;
  const double x2 = double{x} * x;
  // (r + 1)^2 + x^2, and the numerator r^2 - 1 + x^2, grouped as written.
  const double denominator = ((r2 + 2.0 * r) + 1.0) + x2;
  float gammaReal = store(quotient((r2 - 1.0) + x2, denominator));
  const float gammaImag = store(quotient(2.0 * x, denominator));
  // A zero real part would divide the arctangent by zero; it stands in for this call only.
  if (gammaReal == 0) gammaReal = kZeroGuard;
  // One-argument arctangent plus the shortened pi: not atan2, whose range and constant differ.
  theta = angleOf(gammaImag, gammaReal);
  if (gammaReal < 0) theta = store(theta + double{kPi});
  mag = store(root(double{gammaReal} * gammaReal + double{gammaImag} * gammaImag));
}

void reflectionToImpedanceByLibrary(float& Zo, float& R, float& X, float& mag, float& theta) {
  const double m = mag;
  const double angle = theta;
  const double denominator = (m * m - 2.0 * m * std::cos(angle)) + 1.0;  // |1 - Gamma|^2
  R = store(quotient(Zo * (1.0 - m * m), denominator));
  X = store(quotient(2.0 * Zo * m * std::sin(angle), denominator));
}

}  // namespace strav
