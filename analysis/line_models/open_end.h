#pragma once
// The open-end extension of a microstrip after M. Kirschning, R. H. Jansen and N. H. L. Koster,
// "Accurate model for open end effect of microstrip lines", Electronics Letters 17 (1981),
// pp. 123-125: dl/h = xi1 xi3 xi5 / xi4, evaluated with the (dispersive) eeff at f.

namespace strav::kjk {

/// xi1 = 0.434907 (eeff^0.81 + 0.26)/(eeff^0.81 - 0.189) (u^0.8544 + 0.236)/(u^0.8544 + 0.87)
double xi1(double u, double eeff);
/// xi2 = 1 + u^0.371/(2.358 Er + 1)
double xi2(double u, double Er);
/// xi3 = 1 + 0.5274 atan(0.084 u^(1.9413/xi2)) / eeff^0.9236
double xi3(double u, double Er, double eeff);
/// xi4 = 1 + 0.0377 atan(0.067 u^1.456) (6 - 5 exp(0.036 (1 - Er)))
double xi4(double u, double Er);
/// xi5 = 1 - 0.218 exp(-7.5 u)
double xi5(double u);
/// dl/h
double dlOverH(double u, double Er, double eeff);

}  // namespace strav::kjk

namespace strav::radiation {

/// Lewin's radiation factor F(eeff) = (eeff + 1)/eeff - (eeff - 1)^2/(2 eeff^1.5)
/// ln((sqrt eeff + 1)/(sqrt eeff - 1)); 2 in air.
double lewinFactor(double eeff);

/// The radiation conductance (S) of an open microstrip end: L. Lewin, "Radiation from
/// discontinuities in strip-line", Proc. IEE 107C (1960), pp. 163-170, in the form of
/// E. Belohoubek and E. Denlinger, "Loss considerations for microstrip resonators", IEEE MTT-23
/// (1975), pp. 522-526, whose open resonator has Q_r = Zo/(480 pi (h/lambda0)^2 F):
/// G = 120 pi^2 (h/lambda0)^2 F(eeff)/Zo^2 (so that Q_r = pi/(4 Zo G) for a quarter wave).
/// For a narrow strip on a thin substrate (h << lambda0).
double openEndConductance(double Zo, double eeff, double h_mm, double f_MHz);

}  // namespace strav::kjk
