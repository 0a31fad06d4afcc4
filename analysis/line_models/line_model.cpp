#include "analysis/line_models/line_model.h"

#include <cmath>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/models.h"

namespace strav {

std::optional<LineModelKind> lineModelFromName(const std::string& name) {
  if (name == "h75") return LineModelKind::h75;
  if (name == "hjkj") return LineModelKind::hjkj;
  return std::nullopt;
}

const char* lineModelName(LineModelKind kind) {
  return kind == LineModelKind::h75 ? "h75" : "hjkj";
}

LineProperties lineProperties(LineModelKind kind, const LineSubstrate& substrate, double w_mm,
                              double f_MHz) {
  return kind == LineModelKind::h75 ? line_detail::h75Properties(substrate, w_mm, f_MHz)
                                    : line_detail::hjkjProperties(substrate, w_mm, f_MHz);
}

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
