#include "analysis/line_models/line_loss.h"

#include <cmath>

#include "analysis/line_models/constants.h"

namespace strav::loss {

using line_constants::kEta0;
using line_constants::kLightSpeed_m_s;
using line_constants::kMu0;
using line_constants::kPi;

double skinDepth(double f_Hz, double rho) { return std::sqrt(rho / (kPi * f_Hz * kMu0)); }

double Rs(double f_Hz, double rho) { return std::sqrt(kPi * f_Hz * kMu0 * rho); }

double Ki(double Zo) { return std::exp(-1.2 * std::pow(Zo / kEta0, 0.7)); }

double KR(double rough_m, double delta_m) {
  const double r = rough_m / delta_m;
  return 1.0 + 2.0 / kPi * std::atan(1.4 * r * r);
}

// Hammerstad and Jensen 1980: conductor loss.
double alphaC(double f_Hz, double rho, double rough_m, double Zo, double w_m) {
  if (rho <= 0) return 0;
  return Rs(f_Hz, rho) * Ki(Zo) * KR(rough_m, skinDepth(f_Hz, rho)) / (Zo * w_m);
}

// Schneider 1969 / Hammerstad-Jensen 1980: dielectric loss with the filling factor q.
double alphaD(double f_Hz, double Er, double eeff, double q, double tand) {
  const double lambda0 = kLightSpeed_m_s / f_Hz;
  return kPi / lambda0 * Er / std::sqrt(eeff) * q * tand;
}

}  // namespace strav::loss
