#pragma once
// The standard normal distribution's quantile (the inverse of its distribution function), for
// drawing normal samples from uniform ones. Every step is an IEEE operation or a function of our
// own, so every build gives the same bits: the platforms' log functions differ in the last bit.

namespace strav {

/// The natural logarithm of a positive finite x, from its binary exponent and an atanh series
/// in the mantissa; within 2 ulp of the correctly rounded value. Only +, -, *, / and frexp.
double portableLog(double x);

/// z with Phi(z) = p for 0 < p < 1: Wichura's algorithm AS 241 (PPND16, "The percentage points
/// of the normal distribution", Applied Statistics 37, 1988, 477-484), about 1e-16 relative.
double normalQuantile(double p);

}  // namespace strav
