#pragma once
// Quick arctangent, sine and cosine for the reflection transforms of the line walk, each with a
// proven bound on its error so that a caller can tell when a result rounded to single is certainly
// the one the library call would give, and call the library otherwise.
//
// The bounds (|error| against the exact function, all arithmetic in IEEE double; eps = 2^-53, so
// that a rounding moves a value by at most eps of itself):
//
// Arctangent of t in [0, 1]: t = j/64 + d with j the nearest whole number to 64 t, so |d| <= 1/128
// and d is exact (Sterbenz; d = t for j = 0), and the degree-7 Taylor polynomial of atan about
// j/64. The k-th derivative of atan is bounded by (k-1)! everywhere, so the Lagrange remainder is
// at most |d|^8/8 = 2^-59; about 0 the series alternates and the remainder is at most t^9/9,
// relatively t^8/9 < 2^-59. The coefficients are formed in long double and rounded once (a
// relative eps each); the evaluation adds at most a few eps of the result, since the terms
// fall by 2^-7 each. For |t| > 1 the value is pi/2 - atan(1/t), with 1/t taken as the quotient the
// other way round (within 2.1 eps of 1/t, and atan' <= 1) and the result >= pi/4. Altogether
// below 2^-49 relative to the result.
//
// Sine and cosine of an angle |a| <= 10: a = j/64 + d with |d| <= 1/128, exact (Sterbenz; d = a
// for j = 0), sin and cos of j/64 from a table formed in long double (within eps of the value,
// plus 2^-64), sin d to d^5 (remainder d^7/7! < 2^-61), cos d to d^6 (remainder d^8/8! < 2^-71),
// joined by the addition formulas: value(j/64) + (a product sum below 2^-6.9), whose roundings
// stay below 2^-59, and the last addition rounds by eps of the result. With
// |value(j/64)| <= |result| + 2^-6.9 the error is below 2^-52 |result| + 2^-58
// (tests/calc/fast_trig_test.cpp measures it).
//
// The library's own results are within one ulp, at most 2^-52 of the result (relative), so the
// quick arctangent is within kAtanBound of the library's (relative), and a quick sine or cosine
// v, rounded once more by its caller, within sinCosBound(v) = 1.5 * 2^-51 |v| + 2^-56.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace strav::fast_trig {

/// The distance between the quick arctangent and the library's, relative to the result.
inline constexpr double kAtanBound = 0x1p-47;
/// The distance between a quick sine or cosine v (rounded once more by the caller) and the
/// library's.
inline double sinCosBound(double v) {
  return 0x1.8p-51 * std::fabs(v) + 0x1p-56;
}

inline constexpr int kSteps = 64;  // table points per unit
inline constexpr int kAtanTerms = 8;
inline constexpr int kSinCosHalf = 640;  // the sine and cosine table covers [-10, 10]
/// Angles beyond this take the library path.
inline constexpr double kSinCosAngleLimit = 10.0;

struct SinCos {
  double sine, cosine;
};

struct Tables {
  double atanTerm[kSteps + 1][kAtanTerms];  // Taylor coefficients of atan about j/64
  SinCos point[2 * kSinCosHalf + 1];        // sin and cos of j/64, index j + kSinCosHalf
  double quarterTurn[2];                    // 0 and pi/2: the arctangent's base
  double sign[2];                           // +1 and -1
  double leftTurn[2];                       // 0 and 3.14159, the reflection angle's turn
};

/// Built once, on first use.
const Tables& tables();

/// True when v and every double within `spread` of it round to the same single, which is finite
/// and not zero (so that equal values are equal bits: the sign of a zero is left to the callers).
/// Rounding to single is monotonic, so the two ends of the interval settle everything inside it.
/// (Compared as floats, not as bits, so that the single stays in a floating-point register.)
inline bool roundsSurely(double v, double spread, float& single) {
  single = static_cast<float>(v);
  return single != 0 && std::fabs(single) <= std::numeric_limits<float>::max() &&
         static_cast<float>(v - spread) == single && static_cast<float>(v + spread) == single;
}

/// Splits x (|x| well below 2^40) into j/64 + d, j the nearest whole number to 64 x: adding and
/// taking away 1.5 * 2^52 rounds to a whole number, whose low bits are j.
inline int splitSixtyFourths(double x, double& d) {
  constexpr double kRounder = 0x1.8p52;
  const double shifted = x * kSteps + kRounder;
  const double whole = shifted - kRounder;
  d = x - whole * (1.0 / kSteps);
  return static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(shifted));
}

/// atan(q) evaluated quickly, within kAtanBound (relative) of the library's atan(q). `inverse`
/// must be the quotient the other way round (1/q, rounded from the same two operands).
inline double atan(double q, double inverse, const Tables& t) {
  const double aq = std::fabs(q);
  const double ai = std::fabs(inverse);
  // The smaller of the two lies in [0, 1] (up to a rounding); taking it needs no branch.
  const int inverted = ai < aq;
  double x = ai < aq ? ai : aq;
  if (!(x <= 1.0)) x = 1.0;  // keeps the table index in range whatever the operands (NaN too)
  double d;
  const double* a = t.atanTerm[splitSixtyFourths(x, d)];
  // Estrin's scheme: three levels instead of seven dependent steps.
  const double d2 = d * d;
  const double d4 = d2 * d2;
  const double p01 = a[0] + a[1] * d;
  const double p23 = a[2] + a[3] * d;
  const double p45 = a[4] + a[5] * d;
  const double p67 = a[6] + a[7] * d;
  const double p = (p01 + p23 * d2) + (p45 + p67 * d2) * d4;
  // atan(x), or pi/2 - atan(x) for the inverse (exact sign changes, one rounding).
  const double magnitude = t.quarterTurn[inverted] + t.sign[inverted] * p;
  return std::copysign(magnitude, q);
}

/// sin and cos of an angle, each within sinCosBound of the library's; false (and nothing written)
/// for an angle beyond kSinCosAngleLimit (or not a number).
inline bool sinCos(double a, const Tables& t, double& sine, double& cosine) {
  if (!(std::fabs(a) <= kSinCosAngleLimit)) return false;
  double d;
  const SinCos& point = t.point[splitSixtyFourths(a, d) + kSinCosHalf];
  const double d2 = d * d;
  const double d4 = d2 * d2;
  // sin d = d (1 - d^2/6 + d^4/120), cos d - 1 = -d^2/2 + d^4/24 - d^6/720
  const double sinD = d + d * (d2 * (-1.0 / 6.0) + d4 * (1.0 / 120.0));
  const double cosDm1 = d2 * (-0.5) + d4 * ((1.0 / 24.0) + d2 * (-1.0 / 720.0));
  sine = point.sine + (point.sine * cosDm1 + point.cosine * sinD);
  cosine = point.cosine + (point.cosine * cosDm1 - point.sine * sinD);
  return true;
}

}  // namespace strav::fast_trig
