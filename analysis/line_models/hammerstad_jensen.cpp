#include "analysis/line_models/hammerstad_jensen.h"

#include <cmath>

#include "analysis/line_models/constants.h"

namespace strav::hj {

using line_constants::kEta0;
using line_constants::kPi;

double f(double u) { return 6.0 + (2.0 * kPi - 6.0) * std::exp(-std::pow(30.666 / u, 0.7528)); }

double Z01(double u) {
  return kEta0 / (2.0 * kPi) * std::log(f(u) / u + std::sqrt(1.0 + (2.0 / u) * (2.0 / u)));
}

double a(double u) {
  const double u4 = u * u * u * u;
  const double u52 = u / 52.0;
  const double u181 = u / 18.1;
  return 1.0 + std::log((u4 + u52 * u52) / (u4 + 0.432)) / 49.0 +
         std::log(1.0 + u181 * u181 * u181) / 18.7;
}

double b(double Er) { return 0.564 * std::pow((Er - 0.9) / (Er + 3.0), 0.053); }

double q(double u, double Er) { return 0.5 + 0.5 * std::pow(1.0 + 10.0 / u, -a(u) * b(Er)); }

double eeff(double u, double Er) { return 1.0 + q(u, Er) * (Er - 1.0); }

double du1(double u, double T) {
  if (T <= 0) return 0;
  const double th = std::tanh(std::sqrt(6.517 * u));  // 1/coth
  return T / kPi * std::log(1.0 + 4.0 * std::numbers::e * th * th / T);
}

double dur(double u, double T, double Er) {
  return 0.5 * (1.0 + 1.0 / std::cosh(std::sqrt(Er - 1.0))) * du1(u, T);
}

double qThickReduction(double u, double T) { return T / (4.6 * std::sqrt(u)); }

Static line(double u, double T, double Er) {
  // The thick strip on the substrate acts as a thin one of width ur, in air as one of width u1.
  const double ur = u + dur(u, T, Er);
  const double u1 = u + du1(u, T);
  const double eeffR = eeff(ur, Er);
  const double ratio = Z01(u1) / Z01(ur);
  return Static{Z01(ur) / std::sqrt(eeffR), eeffR * ratio * ratio};
}

Static lineBahlGarg(double u, double T, double Er) {
  const double ur = u + dur(u, T, Er);
  const double u1 = u + du1(u, T);
  // Bahl-Garg: its field fills less of the substrate than that of the thin strip.
  const double eeffT = 1.0 + (q(ur, Er) - qThickReduction(u, T)) * (Er - 1.0);
  const double ratio = Z01(u1) / Z01(ur);
  return Static{Z01(ur) / std::sqrt(eeffT), eeffT * ratio * ratio};
}

}  // namespace strav::hj
