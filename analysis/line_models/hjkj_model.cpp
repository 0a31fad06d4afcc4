// The frequency-dependent, lossy line: a recipe of the papers' formulas.

#include <cmath>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/hammerstad_jensen.h"
#include "analysis/line_models/kirschning_jansen.h"
#include "analysis/line_models/line_loss.h"
#include "analysis/line_models/models.h"
#include "analysis/line_models/open_end.h"

namespace strav::line_detail {

using line_constants::kLightSpeed_mm_MHz;
using line_constants::kNeperToDecibel;

double fillingFactor(double eeff, double Er, double u) {
  if (Er - 1.0 > 1e-9) return (eeff - 1.0) / (Er - 1.0);
  return hj::q(u, Er);
}

void addLosses(LineProperties& p, const LineSubstrate& substrate, double w_mm, double f_MHz,
               double q) {
  const double f_Hz = f_MHz * 1e6;
  p.alpha_c_dB_m = kNeperToDecibel * loss::alphaC(f_Hz, substrate.rho, substrate.rough_um * 1e-6,
                                                  p.Zo, w_mm * 1e-3);
  p.alpha_d_dB_m = kNeperToDecibel * loss::alphaD(f_Hz, substrate.Er, p.eeff, q, substrate.tand);
}

LineProperties dispersiveProperties(const LineSubstrate& substrate, double w_mm, double f_MHz,
                                    double Zo0, double eeff0) {
  const double Er = substrate.Er;
  const double u = w_mm / substrate.h_mm;
  const double fn = f_MHz * 1e-3 * substrate.h_mm;  // GHz mm
  // Dispersion: eeff(f), then the power-current Zo(f).
  LineProperties p;
  p.eeff = kj::eeff(u, Er, eeff0, fn);
  p.Zo = kj::Zo(u, Er, eeff0, p.eeff, Zo0, fn);
  p.vf = 1.0 / std::sqrt(p.eeff);
  p.lambda_g_mm = kLightSpeed_mm_MHz / f_MHz * p.vf;
  // The open end with the eeff at f.
  p.dl_mm = substrate.h_mm * kjk::dlOverH(u, Er, p.eeff);
  // Losses at f: the filling factor follows the field into the substrate as eeff rises.
  addLosses(p, substrate, w_mm, f_MHz, fillingFactor(p.eeff, Er, u));
  return p;
}

LineProperties hjkjProperties(const LineSubstrate& substrate, double w_mm, double f_MHz) {
  const hj::Static s = hj::line(w_mm / substrate.h_mm, substrate.t_um * 1e-3 / substrate.h_mm,
                                substrate.Er);
  return dispersiveProperties(substrate, w_mm, f_MHz, s.Zo, s.eeff);
}

LineProperties hjbgProperties(const LineSubstrate& substrate, double w_mm, double f_MHz) {
  const hj::Static s = hj::lineBahlGarg(w_mm / substrate.h_mm,
                                        substrate.t_um * 1e-3 / substrate.h_mm, substrate.Er);
  return dispersiveProperties(substrate, w_mm, f_MHz, s.Zo, s.eeff);
}

}  // namespace strav::line_detail
