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
