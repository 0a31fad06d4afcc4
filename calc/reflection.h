#pragma once
// Moving between an impedance Z = R + jX and its reflection coefficient
// Gamma = |Gamma| e^(j theta) = (Z - Zo)/(Z + Zo) against a line's Zo. Both are defined here, in
// the header: the line walk calls them twice a section, and a call that returns its pair of
// singles through memory costs a search at n = 32767 some 15 percent.

#include <cmath>

#include "calc/checked_arithmetic.h"

namespace strav {

struct Impedance {
  float R = 0;  ///< ohm
  float X = 0;  ///< ohm
};

struct Reflection {
  float mag = 0;    ///< |Gamma|
  float theta = 0;  ///< radians
};

/// The value the transform takes in place of an exact zero R or X.
inline constexpr float kReflectionZeroGuard = 1.0e-4f;
/// Turns the angle into the left half-plane when Gr < 0: the transforms' own, shortened pi.
inline constexpr float kReflectionPi = 3.14159f;

/// Gamma of Z against Zo. A zero R, then a zero X, is taken as kReflectionZeroGuard.
/// theta = arctan(Gi/Gr), plus 3.14159 when Gr < 0.
[[nodiscard]] inline Reflection impedanceToReflection(float Zo, Impedance Z) {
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
  if (gammaReal < 0) gamma.theta = store(gamma.theta + double{kReflectionPi});
  gamma.mag = store(root(double{gammaReal} * gammaReal + double{gammaImag} * gammaImag));
  return gamma;
}

/// Z of Gamma against Zo. Tests nothing (Gamma = 1 exactly divides by zero).
[[nodiscard]] inline Impedance reflectionToImpedance(float Zo, Reflection gamma) {
  const double m = gamma.mag;
  const double angle = gamma.theta;
  const double denominator = (m * m - 2.0 * m * std::cos(angle)) + 1.0;  // |1 - Gamma|^2
  return {.R = store(quotient(Zo * (1.0 - m * m), denominator)),
          .X = store(quotient(2.0 * Zo * m * std::sin(angle), denominator))};
}

}  // namespace strav
