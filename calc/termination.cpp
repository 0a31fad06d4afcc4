#include "calc/termination.h"

#include "calc/single.h"

namespace strav {
namespace {

constexpr float kZeroGuard = 1.0e-5f;
constexpr float kPi = 3.14159f;  // the conversions' own, shortened pi

/// The angular frequency 2 pi f, in units that make the powers of ten below come out right.
double omega(float f) {
  return 2.0 * double{kPi} * f;
}

}  // namespace

void reactanceFromC(float& f, float& L, float& C, float& X) {
  guardZero(f, kZeroGuard);
  guardZero(C, kZeroGuard);
  const double w = omega(f);
  L = store(quotient(1.0e9, (w * w) * C));
  X = store(quotient(1.0e6, w * C));
}

void reactanceFromL(float& f, float& L, float& C, float& X) {
  guardZero(f, kZeroGuard);
  guardZero(L, kZeroGuard);
  const double w = omega(f);
  C = store(quotient(1.0e9, (w * w) * L));
  X = store(quotient(w * L, 1000.0));
}

void equivalentsFromX(float& f, float& L, float& C, float& X) {
  guardZero(f, kZeroGuard);
  guardZero(X, kZeroGuard);
  const double w = omega(f);
  C = store(quotient(1.0e6, w * X));
  L = store(quotient(1000.0 * X, w));
}

}  // namespace strav
