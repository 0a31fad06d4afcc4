#include "analysis/match/lossless_match.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace strav {
namespace {

constexpr double kPi = std::numbers::pi;

/// x reduced into [0, period).
double wrapped(double x, double period) {
  const double r = std::fmod(x, period);
  return r < 0 ? r + period : r;
}

/// The electrical length (rad, in [0, pi)) of a stub whose normalised admittance is -j b.
double stubAngle(double b, StubEnd end) {
  // Open: y = j tan(theta), so tan(theta) = -b. Shorted: y = -j cot(theta), so cot(theta) = b.
  return end == StubEnd::open ? wrapped(std::atan(-b), kPi) : std::atan2(1.0, b);
}

}  // namespace

std::vector<StubPlacement> losslessPlacements(std::complex<double> ZL, double z0,
                                              const LosslessLine& line, StubEnd end) {
  std::vector<StubPlacement> placements;
  const std::complex<double> gammaL = (ZL - line.Zo_ohm) / (ZL + line.Zo_ohm);
  const double rho = std::abs(gammaL);
  const double g0 = line.Zo_ohm / z0;  // the wanted conductance, normalised to the line
  if (!(rho > 1e-12) || !(rho < 1)) return placements;
  // Re y(d) = (1 - rho^2) / (1 + 2 rho cos(phi) + rho^2) = g0, phi the angle of Gamma at d.
  const double c = ((1 - rho * rho) / g0 - 1 - rho * rho) / (2 * rho);
  if (std::abs(c) > 1 + 1e-12) return placements;
  const double spread = std::acos(std::clamp(c, -1.0, 1.0));
  const bool touching = std::abs(std::abs(c) - 1) <= 1e-12;
  const double halfWave = kPi / line.beta_per_mm;
  for (const double phi : {spread, -spread}) {
    // Gamma(d) = Gamma_L exp(-2j beta d): the angle falls by 2 beta d from the load.
    const double d = wrapped((std::arg(gammaL) - phi) / (2 * line.beta_per_mm), halfWave);
    const std::complex<double> gamma = std::polar(rho, phi);
    const double b = ((1.0 - gamma) / (1.0 + gamma)).imag();
    double l = stubAngle(b, end) / line.beta_per_mm;
    if (end == StubEnd::open) l = wrapped(l - line.dl_mm, halfWave);
    placements.push_back({d, l});
    if (touching) break;
  }
  return placements;
}

}  // namespace strav
