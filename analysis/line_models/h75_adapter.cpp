// The screen's model as a line model: the same single-precision numbers as a pass over a
// one-section strip.

#include "analysis/line_models/models.h"
#include "calc/line_walk.h"

namespace strav::line_detail {

LineProperties h75Properties(const LineSubstrate& substrate, double w_mm, double f_MHz) {
  // The model at w2 with the open end, as the pass computes it; the one section of width w2
  // gives the same Zo, eeff and vf.
  const OpenEnd end = openEndOf(static_cast<float>(substrate.Er), static_cast<float>(substrate.h_mm),
                                static_cast<float>(substrate.t_um), static_cast<float>(w_mm));
  LineProperties p;
  p.Zo = end.model.Zo;
  p.eeff = end.model.eeff;
  p.vf = end.model.vf;
  p.dl_mm = end.dl;
  p.lambda_g_mm = double{end.model.vf} * kScreenLightSpeed_mm_MHz / double{static_cast<float>(f_MHz)};
  addLosses(p, substrate, w_mm, f_MHz, fillingFactor(p.eeff, substrate.Er, w_mm / substrate.h_mm));
  return p;
}

}  // namespace strav::line_detail
