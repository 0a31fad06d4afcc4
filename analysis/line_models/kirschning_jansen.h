#pragma once
// Dispersion of microstrip: the effective permittivity after M. Kirschning and R. H. Jansen,
// "Accurate model for effective dielectric constant of microstrip with validity up to
// millimetre-wave frequencies", Electronics Letters 18 (1982), pp. 272-273; the characteristic
// impedance after R. H. Jansen and M. Kirschning, "Arguments and an accurate model for the
// power-current formulation of microstrip characteristic impedance", AEU 37 (1983),
// pp. 108-112. u = w/h; fn = f h in GHz mm.

namespace strav::kj {

/// P1 = 0.27488 + (0.6315 + 0.525/(1 + 0.0157 fn)^20) u - 0.065683 exp(-8.7513 u)   (K-J 1982)
double P1(double u, double fn);
/// P2 = 0.33622 (1 - exp(-0.03442 Er))
double P2(double Er);
/// P3 = 0.0363 exp(-4.6 u) (1 - exp(-(fn/38.7)^4.97))
double P3(double u, double fn);
/// P4 = 1 + 2.751 (1 - exp(-(Er/15.916)^8))
double P4(double Er);
/// P(fn) = P1 P2 ((0.1844 + P3 P4) fn)^1.5763
double P(double u, double Er, double fn);
/// eeff(fn) = Er - (Er - eeff0)/(1 + P(fn))
double eeff(double u, double Er, double eeff0, double fn);

/// Zo(fn) = Zo0 (R13/R14)^R17 with R1..R17 of Jansen-Kirschning 1983.
double Zo(double u, double Er, double eeff0, double eeffF, double Zo0, double fn);

}  // namespace strav::kj
