#pragma once
// Moving between an impedance Z = R + jX and its reflection coefficient
// Gamma = |Gamma| e^(j theta) = (Z - Zo)/(Z + Zo) against a line's Zo. Both transforms share the
// parameter list (Zo, R, X, mag, theta) so that the line walk hands the same five variables to
// both.

namespace strav {

/// Reads Zo, R, X; writes mag and theta. A zero R, then a zero X, is replaced by 1.0e-4 in the
/// caller's variable. theta = arctan(Gi/Gr), plus 3.14159 when Gr < 0.
void impedanceToReflection(float& Zo, float& R, float& X, float& mag, float& theta);

/// Reads Zo, mag, theta; writes R and X. Tests nothing (Gamma = 1 exactly divides by zero).
void reflectionToImpedance(float& Zo, float& R, float& X, float& mag, float& theta);

}  // namespace strav
