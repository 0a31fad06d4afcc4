#pragma once
// Moving between an impedance Z = R + jX and its reflection coefficient
// Gamma = |Gamma| e^(j theta) = (Z - Zo)/(Z + Zo) against a line's Zo.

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

/// Gamma of Z against Zo. A zero R, then a zero X, is taken as kReflectionZeroGuard.
/// theta = arctan(Gi/Gr), plus 3.14159 when Gr < 0.
[[nodiscard]] Reflection impedanceToReflection(float Zo, Impedance Z);

/// Z of Gamma against Zo. Tests nothing (Gamma = 1 exactly divides by zero).
[[nodiscard]] Impedance reflectionToImpedance(float Zo, Reflection gamma);

}  // namespace strav
