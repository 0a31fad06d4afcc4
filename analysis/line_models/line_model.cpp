#include "analysis/line_models/line_model.h"

#include <cmath>

#include "analysis/line_models/constants.h"

namespace strav {

LossyLine lossyLine(const LineProperties& p, double f_MHz) {
  using line_constants::kLightSpeed_mm_MHz;
  using line_constants::kNeperToDecibel;
  using line_constants::kPi;
  // Per unit length (1/mm), scaled by 1/omega: R + j omega L and G + j omega C of a line whose
  // losses are alpha_c (series) and alpha_d (shunt) and whose phase constant is beta.
  const double beta = 2.0 * kPi * f_MHz / (kLightSpeed_mm_MHz * p.vf);
  const double alphaC = p.alpha_c_dB_m / kNeperToDecibel * 1e-3;
  const double alphaD = p.alpha_d_dB_m / kNeperToDecibel * 1e-3;
  const std::complex<double> series(2.0 * alphaC * p.Zo, beta * p.Zo);
  const std::complex<double> shunt(2.0 * alphaD / p.Zo, beta / p.Zo);
  return LossyLine{std::sqrt(series / shunt), std::sqrt(series * shunt)};
}

}  // namespace strav
