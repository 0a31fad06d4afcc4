#pragma once
// Losses of a microstrip line, shared by both models (each gives its own Zo and eeff).
// Conductor loss after E. Hammerstad and O. Jensen, IEEE MTT-S Digest 1980, pp. 407-409:
// alpha_c = Rs Ki KR / (Zo w), with the surface resistance Rs of the skin depth, the current
// distribution factor Ki = exp(-1.2 (Zo/eta0)^0.7) and the roughness factor
// KR = 1 + (2/pi) atan(1.4 (Delta/delta)^2). Dielectric loss of a partly filled line:
// alpha_d = (pi/lambda0) (Er/sqrt(eeff)) q tand with the filling factor q = (eeff - 1)/(Er - 1)
// (M. V. Schneider, "Dielectric loss in integrated microwave circuits", BSTJ 48 (1969),
// pp. 2325-2332, in Hammerstad-Jensen's form).

namespace strav::loss {

/// delta = sqrt(rho/(pi f mu0)), m; f in Hz, rho in ohm m.
double skinDepth(double f_Hz, double rho);
/// Rs = sqrt(pi f mu0 rho), ohm.
double Rs(double f_Hz, double rho);
/// Ki = exp(-1.2 (Zo/eta0)^0.7)
double Ki(double Zo);
/// KR = 1 + (2/pi) atan(1.4 (Delta/delta)^2)
double KR(double rough_m, double delta_m);
/// alpha_c in Np/m; w in m. A zero rho is a lossless conductor.
double alphaC(double f_Hz, double rho, double rough_m, double Zo, double w_m);
/// alpha_d in Np/m.
double alphaD(double f_Hz, double Er, double eeff, double q, double tand);

}  // namespace strav::loss
