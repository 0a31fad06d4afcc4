#include "analysis/line_models/kirschning_jansen.h"

#include <cmath>

namespace strav::kj {

// Kirschning and Jansen, Electronics Letters 1982: eeff(f).

double P1(double u, double fn) {
  return 0.27488 + (0.6315 + 0.525 / std::pow(1.0 + 0.0157 * fn, 20.0)) * u -
         0.065683 * std::exp(-8.7513 * u);
}

double P2(double Er) { return 0.33622 * (1.0 - std::exp(-0.03442 * Er)); }

double P3(double u, double fn) {
  return 0.0363 * std::exp(-4.6 * u) * (1.0 - std::exp(-std::pow(fn / 38.7, 4.97)));
}

double P4(double Er) { return 1.0 + 2.751 * (1.0 - std::exp(-std::pow(Er / 15.916, 8.0))); }

double P(double u, double Er, double fn) {
  return P1(u, fn) * P2(Er) * std::pow((0.1844 + P3(u, fn) * P4(Er)) * fn, 1.5763);
}

double eeff(double u, double Er, double eeff0, double fn) {
  return Er - (Er - eeff0) / (1.0 + P(u, Er, fn));
}

// Jansen and Kirschning, AEU 1983: Zo(f), the power-current impedance.

namespace {

double R1(double Er) { return 0.03891 * std::pow(Er, 1.4); }
double R2(double u) { return 0.267 * std::pow(u, 7.0); }
double R3(double u) { return 4.766 * std::exp(-3.228 * std::pow(u, 0.641)); }
double R4(double Er) { return 0.016 + std::pow(0.0514 * Er, 4.524); }
double R5(double fn) { return std::pow(fn / 28.843, 12.0); }
double R6(double u) { return 22.2 * std::pow(u, 1.92); }
double R7(double u, double Er) {
  return 1.206 - 0.3144 * std::exp(-R1(Er)) * (1.0 - std::exp(-R2(u)));
}
double R8(double u, double Er, double fn) {
  return 1.0 + 1.275 * (1.0 - std::exp(-0.004625 * R3(u) * std::pow(Er, 1.674) *
                                       std::pow(fn / 18.365, 2.745)));
}
double R9(double u, double Er, double fn) {
  const double r4 = R4(Er);
  const double r5 = R5(fn);
  const double e6 = std::pow(Er - 1.0, 6.0);
  return 5.086 * r4 * r5 / (0.3838 + 0.386 * r4) * std::exp(-R6(u)) / (1.0 + 1.2992 * r5) * e6 /
         (1.0 + 10.0 * e6);
}
double R10(double Er) { return 0.00044 * std::pow(Er, 2.136) + 0.0184; }
double R11(double fn) {
  const double x = std::pow(fn / 19.47, 6.0);
  return x / (1.0 + 0.0962 * x);
}
double R12(double u) { return 1.0 / (1.0 + 0.00245 * u * u); }
double R15(double Er, double fn) { return 0.707 * R10(Er) * std::pow(fn / 12.3, 1.097); }
double R16(double u, double Er, double fn) {
  return 1.0 + 0.0503 * Er * Er * R11(fn) * (1.0 - std::exp(-std::pow(u / 15.0, 6.0)));
}
double R17(double u, double Er, double fn) {
  return R7(u, Er) * (1.0 - 1.1241 * R12(u) / R16(u, Er, fn) *
                                std::exp(-0.026 * std::pow(fn, 1.15656) - R15(Er, fn)));
}

}  // namespace

double Zo(double u, double Er, double eeff0, double eeffF, double Zo0, double fn) {
  const double r8 = R8(u, Er, fn);
  const double R13 = 0.9408 * std::pow(eeffF, r8) - 0.9603;
  const double R14 = (0.9408 - R9(u, Er, fn)) * std::pow(eeff0, r8) - 0.9603;
  return Zo0 * std::pow(R13 / R14, R17(u, Er, fn));
}

}  // namespace strav::kj
