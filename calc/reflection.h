#pragma once
// Moving between an impedance Z = R + jX and its reflection coefficient
// Gamma = |Gamma| e^(j theta) = (Z - Zo)/(Z + Zo) against a line's Zo. Both transforms share the
// parameter list (Zo, R, X, mag, theta) so that the line walk hands the same five variables to
// both.
//
// The arctangent, sine and cosine come from calc/fast_trig.h whenever its error bound proves that
// the stored singles are the ones the library's functions give; otherwise, and for every fault,
// the library path (the *ByLibrary functions) runs. Either way the results are the same bits.
// The walk calls the inline forms so that the compiler can schedule them into its loop.

#include <cmath>

#include "calc/fast_trig.h"
#include "calc/single.h"

namespace strav {

/// Reads Zo, R, X; writes mag and theta. A zero R, then a zero X, is replaced by 1.0e-4 in the
/// caller's variable. theta = arctan(Gi/Gr), plus 3.14159 when Gr < 0.
void impedanceToReflection(float& Zo, float& R, float& X, float& mag, float& theta);

/// Reads Zo, mag, theta; writes R and X. Tests nothing (Gamma = 1 exactly divides by zero).
void reflectionToImpedance(float& Zo, float& R, float& X, float& mag, float& theta);

/// The same two, with every function value from the library.
void impedanceToReflectionByLibrary(float& Zo, float& R, float& X, float& mag, float& theta);
void reflectionToImpedanceByLibrary(float& Zo, float& R, float& X, float& mag, float& theta);

namespace reflection_detail {

constexpr float kZeroGuard = 1.0e-4f;
constexpr float kPi = 3.14159f;  // turns the angle into the left half-plane when Gr < 0

/// theta = store(atan(gammaImag / gammaReal)) (gammaReal not zero).
float angleOf(float gammaImag, float gammaReal);

}  // namespace reflection_detail

/// What the walk can know of an angle before its exact value: a close estimate in double, so
/// that the slow part of the sine and cosine can start early, off the path every section waits
/// on. Only the speed depends on how close it is; a poor estimate just takes the library path.
struct AngleEstimate {
  double angle = 0;
};

/// The transform with a quick arctangent. The arctangent is expanded about t0 = Ni/Nr, the ratio
/// the two parts of Gamma have before they are stored, which is known one division earlier than
/// the stored ratio q = Gi/Gr: atan(q) = atan(t0) + (q - t0)/(1 + t0^2) + r2, where
/// |r2| <= (q - t0)^2 |t0| / (1 + t0^2)^2 (1 + 2^-17) when |q - t0| <= 2^-20 |t0| (the second
/// derivative 2x/(1 + x^2)^2 changes by less than that factor over so short a range). `estimate`
/// receives atan(t0), plus pi's stand-in when Nr < 0: the angle before its stores.
inline void impedanceToReflection(float& Zo, float& R, float& X, float& mag, float& theta,
                                  const fast_trig::Tables& tables, AngleEstimate& estimate) {
  using namespace reflection_detail;
  guardZero(R, kZeroGuard);
  guardZero(X, kZeroGuard);
  const float r = storedQuotient(R, Zo);
  const float x = storedQuotient(X, Zo);
  const double r2 = double{r} * r;
  const double x2 = double{x} * x;
  // (r + 1)^2 + x^2, and the numerator r^2 - 1 + x^2, grouped as written.
  const double denominator = ((r2 + 2.0 * r) + 1.0) + x2;
  const double numeratorReal = (r2 - 1.0) + x2;
  const double numeratorImag = 2.0 * x;
  // Off the waiting path: the arctangent of t0 and the slope there.
  const double t0 = numeratorImag / numeratorReal;
  const double atanT0 = fast_trig::atan(t0, numeratorReal / numeratorImag, tables);
  const double slope = 1.0 / (1.0 + t0 * t0);
  estimate.angle = atanT0 + tables.leftTurn[numeratorReal < 0];
  float gammaReal = store(quotient(numeratorReal, denominator));
  const float gammaImag = store(quotient(numeratorImag, denominator));
  // A zero real part would divide the arctangent by zero; it stands in for this call only.
  if (gammaReal == 0) gammaReal = kZeroGuard;
  // One-argument arctangent plus the shortened pi: not atan2, whose range and constant differ.
  const double q = quotient(gammaImag, gammaReal);
  const double step = q - t0;
  const double quick = atanT0 + slope * step;
  const double absT0 = std::fabs(t0);
  const double absStep = std::fabs(step);
  const double spread = std::fabs(quick) * (4 * fast_trig::kAtanBound) + absStep * slope * 0x1p-50 +
                        step * step * absT0 * slope * slope * 1.001;
  float angle;
  if (q != 0 && absT0 < 1e150 && absStep <= absT0 * 0x1p-20 &&
      fast_trig::roundsSurely(quick, 2 * spread, angle) && angle != 0) {
    // The angle is not zero, so adding a zero for Gr >= 0 stores it unchanged: no branch that
    // the sign of Gr could mislead.
    theta = store(angle + tables.leftTurn[gammaReal < 0]);
  } else {
    theta = angleOf(gammaImag, gammaReal);
    if (gammaReal < 0) theta = store(theta + double{kPi});
  }
  mag = store(root(double{gammaReal} * gammaReal + double{gammaImag} * gammaImag));
}

/// The transform with a quick sine and cosine: taken at `estimate` (which may be computed before
/// theta is) and carried to theta by the addition formulas, sin(e + delta) = sin e cos delta +
/// cos e sin delta with cos delta = 1 - delta^2/2 and sin delta = delta - delta^3/6 (remainders
/// below delta^4/24 + |delta|^5/120 <= delta^4 for |delta| <= 2^-8, the only steps taken);
/// delta = theta - e is rounded by at most eps |delta|.
inline void reflectionToImpedance(float& Zo, float& R, float& X, float& mag, float& theta,
                                  const fast_trig::Tables& tables, const AngleEstimate& estimate) {
  double sineEstimate, cosineEstimate;
  const double delta = double{theta} - estimate.angle;
  if (std::fabs(delta) <= 0x1p-8 &&
      fast_trig::sinCos(estimate.angle, tables, sineEstimate, cosineEstimate)) {
    const double delta2 = delta * delta;
    const double halfDelta2 = 0.5 * delta2;
    const double sixthDelta3 = delta * delta2 * (1.0 / 6.0);
    const double sine = sineEstimate + (cosineEstimate * delta -
                                        (sineEstimate * halfDelta2 + cosineEstimate * sixthDelta3));
    const double cosine =
        cosineEstimate -
        (sineEstimate * delta + (cosineEstimate * halfDelta2 - sineEstimate * sixthDelta3));
    // The quick values' distance from the library's (fast_trig::sinCosBound), the roundings of
    // the step to theta (a few eps of |delta|) and its remainder.
    const double stepBound = 0x1p-50 * std::fabs(delta) + delta2 * delta2;
    const double cosineBound = fast_trig::sinCosBound(cosine) + stepBound;
    const double sineBound = fast_trig::sinCosBound(sine) + stepBound;
    // The same arithmetic as the library path, with the quick sine and cosine.
    const double m = mag;
    const double twoM = 2.0 * m;
    const double twoMCos = twoM * cosine;
    const double difference = m * m - twoMCos;
    const double denominator = difference + 1.0;  // |1 - Gamma|^2
    const double numeratorR = Zo * (1.0 - m * m);
    const double scaleX = 2.0 * Zo * m;  // exact: a product of two singles, doubled
    const double numeratorX = scaleX * sine;
    const double r = numeratorR / denominator;
    const double x = numeratorX / denominator;
    // How far the library's denominator can be from this one: 2m times the distance of the
    // cosines, plus the roundings of both evaluations (eps = 2^-53 of each value, both counted).
    const double denominatorSpread =
        std::fabs(twoM) * cosineBound +
        0x1.01p-52 * (std::fabs(twoMCos) + std::fabs(difference) + std::fabs(denominator));
    const double least = denominator - denominatorSpread;  // the library's is at least this
    if (least > 0) {
      const double relative = denominatorSpread / least + 0x1p-51;
      const double spreadR = std::fabs(r) * relative;
      const double spreadNumeratorX =
          std::fabs(scaleX) * sineBound + 0x1p-51 * std::fabs(numeratorX);
      const double spreadX = spreadNumeratorX / least + std::fabs(x) * relative;
      float storedR, storedX;
      // Twice the spreads: room for the roundings of these bounds themselves. A zero X takes
      // the library path: its sign would come from the sign of a zero sine. (A zero R is sure:
      // its numerator is the library's own, its denominator positive on both paths.)
      if (fast_trig::roundsSurely(r, 2 * spreadR, storedR) &&
          fast_trig::roundsSurely(x, 2 * spreadX, storedX) && storedX != 0) {
        R = storedR;
        X = storedX;
        return;
      }
    }
  }
  reflectionToImpedanceByLibrary(Zo, R, X, mag, theta);
}

}  // namespace strav
