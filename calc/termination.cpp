#include "calc/termination.h"

#include "calc/checked_arithmetic.h"

namespace strav {
namespace {

constexpr float kPi = 3.14159f;  // the conversions' own, shortened pi

/// The angular frequency 2 pi f, in units that make the powers of ten below come out right.
double omega(float f) {
  return 2.0 * double{kPi} * f;
}

}  // namespace

ReactiveEquivalents reactanceFromC(float f, float C) {
  guardZero(f, kConversionZeroGuard);
  guardZero(C, kConversionZeroGuard);
  const double w = omega(f);
  return {.L = store(quotient(1.0e9, (w * w) * C)), .C = C, .X = store(quotient(1.0e6, w * C))};
}

ReactiveEquivalents reactanceFromL(float f, float L) {
  guardZero(f, kConversionZeroGuard);
  guardZero(L, kConversionZeroGuard);
  const double w = omega(f);
  return {.L = L, .C = store(quotient(1.0e9, (w * w) * L)), .X = store(quotient(w * L, 1000.0))};
}

ReactiveEquivalents equivalentsFromX(float f, float X) {
  guardZero(f, kConversionZeroGuard);
  guardZero(X, kConversionZeroGuard);
  const double w = omega(f);
  return {.L = store(quotient(1000.0 * X, w)), .C = store(quotient(1.0e6, w * X)), .X = X};
}

}  // namespace strav
