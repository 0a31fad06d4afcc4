#include "analysis/line_models/uniform_line_model.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/uniform_line_adapters.h"

namespace strav {

InputRange physicalRange(const std::string& input) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  if (input == "Er") return {1, kNone, true, false};
  if (input == "h_mm" || input == "w_mm" || input == "l_mm" || input == "f_MHz")
    return {0, kNone, false, false};
  if (input == "n") return {1, kNone, true, false};
  if (input == "t_um" || input == "tand" || input == "rho_ohm_m" || input == "rough_um")
    return {0, kNone, true, false};
  assert(false && "no input of that name");
  return {-kNone, kNone, false, false};
}

Outcome<UniformLine> UniformLineModel::line(const Substrate& substrate, double w_mm,
                                            double f_MHz) const {
  Outcome<UniformLine> found = lineOnly(substrate, w_mm, f_MHz);
  if (!found) return found;
  UniformLine withWarnings = *found;
  withWarnings.warnings = warnings(substrate, w_mm, f_MHz);
  return withWarnings;
}

double UniformLineModel::freeSpaceWavelength_mm(double f_MHz) const {
  return line_constants::kLightSpeed_mm_MHz / f_MHz;
}

bool allFinite(const UniformLine& line) {
  for (const double v : {line.Zo_ohm, line.eeff, line.vf, line.lambda_g_mm, line.dl_mm,
                         line.alpha_c_dB_m, line.alpha_d_dB_m, line.Zc_ohm.real(),
                         line.Zc_ohm.imag(), line.gamma_per_mm.real(), line.gamma_per_mm.imag()})
    if (!std::isfinite(v)) return false;
  return true;
}

namespace line_detail {

LineSubstrate lineSubstrateOf(const Substrate& s) {
  LineSubstrate out;
  out.Er = s.Er;
  out.h_mm = s.h_mm;
  out.t_um = s.t_um;
  out.tand = s.tand;
  out.rho = s.rho_ohm_m;
  out.rough_um = s.rough_um;
  return out;
}

Outcome<UniformLine> uniformLineOf(const LineProperties& p, double f_MHz,
                                   const std::string& model) {
  const LossyLine lossy = lossyLine(p, f_MHz);
  UniformLine line;
  line.Zo_ohm = p.Zo;
  line.eeff = p.eeff;
  line.vf = p.vf;
  line.lambda_g_mm = p.lambda_g_mm;
  line.dl_mm = p.dl_mm;
  line.alpha_c_dB_m = p.alpha_c_dB_m;
  line.alpha_d_dB_m = p.alpha_d_dB_m;
  line.Zc_ohm = lossy.Zc;
  line.gamma_per_mm = lossy.gamma;
  if (!allFinite(line))
    return Failure{"the " + model + " model gives no finite result for these inputs", true};
  return line;
}

}  // namespace line_detail
}  // namespace strav
