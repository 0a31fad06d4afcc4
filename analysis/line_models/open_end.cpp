#include "analysis/line_models/open_end.h"

#include <cmath>
#include <numbers>

namespace strav::kjk {

// Kirschning, Jansen and Koster, Electronics Letters 1981.

double xi1(double u, double eeff) {
  const double e = std::pow(eeff, 0.81);
  const double v = std::pow(u, 0.8544);
  return 0.434907 * (e + 0.26) / (e - 0.189) * (v + 0.236) / (v + 0.87);
}

double xi2(double u, double Er) { return 1.0 + std::pow(u, 0.371) / (2.358 * Er + 1.0); }

double xi3(double u, double Er, double eeff) {
  return 1.0 + 0.5274 * std::atan(0.084 * std::pow(u, 1.9413 / xi2(u, Er))) /
                   std::pow(eeff, 0.9236);
}

double xi4(double u, double Er) {
  return 1.0 + 0.0377 * std::atan(0.067 * std::pow(u, 1.456)) *
                   (6.0 - 5.0 * std::exp(0.036 * (1.0 - Er)));
}

double xi5(double u) { return 1.0 - 0.218 * std::exp(-7.5 * u); }

double dlOverH(double u, double Er, double eeff) {
  return xi1(u, eeff) * xi3(u, Er, eeff) * xi5(u) / xi4(u, Er);
}

}  // namespace strav::kjk

namespace strav::radiation {

double lewinFactor(double eeff) {
  if (eeff - 1.0 < 1e-12) return 2.0;
  const double r = std::sqrt(eeff);
  return (eeff + 1.0) / eeff -
         (eeff - 1.0) * (eeff - 1.0) / (2.0 * eeff * r) * std::log((r + 1.0) / (r - 1.0));
}

double openEndConductance(double Zo, double eeff, double h_mm, double f_MHz) {
  const double pi = std::numbers::pi;
  const double hOverLambda = h_mm * f_MHz / 299792.458;
  return 120.0 * pi * pi * hOverLambda * hOverLambda * lewinFactor(eeff) / (Zo * Zo);
}

}  // namespace strav::radiation
