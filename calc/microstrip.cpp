#include "calc/microstrip.h"

#include "calc/checked_arithmetic.h"

namespace strav {
namespace {

constexpr float kPi = 3.1416f;                   // the model's own, shortened pi
constexpr float kNarrowCorrectionLimit = 0.16f;  // w/h up to this uses the narrow-strip correction
constexpr float kTwoThirds = 2.0f / 3.0f;
constexpr float kWideOffset = 1.393f;
constexpr float kWideLogOffset = 1.444f;
constexpr float kNarrowSquareFactor = 0.04f;

/// weff = w + t/(1000 pi) (1 + ln(2000 h/t)) for w/h > 0.16, else with ln(4000 pi w/t):
/// Hammerstad's thickness correction with t in um and h, w in mm.
float effectiveWidth(double ratio, double h, double t, double w) {
  const double logArgument = ratio > double{kNarrowCorrectionLimit}
                                 ? quotient(2000.0 * h, t)
                                 : quotient(4000.0 * double{kPi} * w, t);
  return store(w + quotient(t, 1000.0 * double{kPi}) * (1.0 + ln(logArgument)));
}

/// Wide strip (w/h > 1): eeff = (Er + 1)/2 + (Er - 1) / (2 sqrt(1 + 12 h/weff)).
float wideEeff(double Er, double h, double weff) {
  return store(quotient(Er + 1.0, 2.0) +
               quotient(Er - 1.0, 2.0 * root(1.0 + quotient(12.0 * h, weff))));
}

/// Wide strip: Zo = 377 / (sqrt(eeff) (weff/h + 1.393 + 2/3 ln(weff/h + 1.444))).
float wideZo(double eeff, double h, double weff) {
  const double u = quotient(weff, h);
  return store(quotient(377.0, root(eeff) * ((u + double{kWideOffset}) +
                                             double{kTwoThirds} * ln(u + double{kWideLogOffset}))));
}

/// Narrow strip (w/h <= 1):
/// eeff = (Er + 1)/2 + (Er - 1)/2 (1/sqrt(1 + 12 h/weff) + 0.04 (1 - weff/h)^2).
float narrowEeff(double Er, double h, double weff) {
  const double u = quotient(weff, h);
  return store(quotient(Er + 1.0, 2.0) +
               quotient(Er - 1.0, 2.0) * (quotient(1.0, root(1.0 + quotient(12.0 * h, weff))) +
                                          double{kNarrowSquareFactor} * ((1.0 - u) * (1.0 - u))));
}

/// Narrow strip: Zo = 60/sqrt(eeff) ln(8 h/weff + weff/(4 h)).
float narrowZo(double eeff, double h, double weff) {
  return store(quotient(60.0, root(eeff)) * ln(quotient(8.0 * h, weff) + quotient(weff, 4.0 * h)));
}

}  // namespace

MicrostripResult microstripModel(float Er, float h, float t, float w) {
  guardZero(t, kModelZeroGuard);
  guardZero(h, kModelZeroGuard);
  guardZero(w, kModelZeroGuard);

  // Both regime tests look at the input width, never at weff.
  const double ratio = quotient(w, h);
  const float weff = effectiveWidth(ratio, h, t, w);
  MicrostripResult result;
  if (ratio > 1.0) {
    result.eeff = wideEeff(Er, h, weff);
    result.Zo = wideZo(result.eeff, h, weff);
  } else {
    result.eeff = narrowEeff(Er, h, weff);
    result.Zo = narrowZo(result.eeff, h, weff);
  }
  result.vf = store(quotient(1.0, root(result.eeff)));
  return result;
}

}  // namespace strav
