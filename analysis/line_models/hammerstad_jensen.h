#pragma once
// Static (zero-frequency) microstrip after E. Hammerstad and O. Jensen, "Accurate models for
// microstrip computer-aided design", IEEE MTT-S Digest 1980, pp. 407-409, with the thickness
// corrections of the same paper and the reduced filling factor of a thick strip after I. J. Bahl
// and R. Garg, "Simple and accurate formulas for a microstrip with finite strip thickness",
// Proc. IEEE 65 (1977), pp. 1611-1612. All lengths normalised to the substrate height h.

namespace strav::hj {

/// f(u) = 6 + (2 pi - 6) exp(-(30.666/u)^0.7528)
double f(double u);
/// Z01(u) = eta0/(2 pi) ln(f(u)/u + sqrt(1 + (2/u)^2)): the line in air
double Z01(double u);
/// a(u) = 1 + ln((u^4 + (u/52)^2)/(u^4 + 0.432))/49 + ln(1 + (u/18.1)^3)/18.7
double a(double u);
/// b(Er) = 0.564 ((Er - 0.9)/(Er + 3))^0.053
double b(double Er);
/// q(u, Er) = (eeff - 1)/(Er - 1) = 1/2 + 1/2 (1 + 10/u)^(-a b): the filling factor
double q(double u, double Er);
/// eeff(u, Er) = 1 + q (Er - 1)
double eeff(double u, double Er);

/// du1 = T/pi ln(1 + 4e/(T coth^2 sqrt(6.517 u))): the width added by the thickness T of a
/// strip in air
double du1(double u, double T);
/// dur = du1 (1 + sech sqrt(Er - 1))/2: the same on the substrate
double dur(double u, double T, double Er);

/// Bahl-Garg 1977: the filling factor of a strip T thick is lower by T/(4.6 sqrt(u)).
double qThickReduction(double u, double T);

struct Static {
  double Zo = 0;    ///< ohm
  double eeff = 0;  ///< for the phase velocity
};
/// The thick strip after Hammerstad and Jensen alone: the strip widened to ur = u + dur on the
/// substrate and to u1 = u + du1 in air; Zo = Z01(ur)/sqrt(eeff(ur)),
/// eeff = eeff(ur) (Z01(u1)/Z01(ur))^2. Against the field solver it lies within 0.2 % (Zo) and
/// 0.8 % (eeff) for t/h up to 0.3 (docs/accuracy.md). At T = 0 both forms are the
/// zero-thickness values.
Static line(double u, double T, double Er);

/// The thick strip as line calculators combine the two papers: the filling factor of the
/// widened strip ur = u + dur, reduced after Bahl-Garg, qt = q(ur) - T/(4.6 sqrt(u)), gives
/// eeff_t = 1 + qt (Er - 1); Zo = Z01(ur)/sqrt(eeff_t); eeff = eeff_t (Z01(u1)/Z01(ur))^2 with
/// u1 = u + du1 (Hammerstad-Jensen's correction of the phase velocity). It counts the metal's
/// effect on the filling factor twice: eeff lies 1-17 % low for narrow strips with t/h
/// 0.02-0.2, and falls below 1 for very thick metal.
Static lineBahlGarg(double u, double T, double Er);

}  // namespace strav::hj
