// The screen's model as a line model: the same single-precision numbers as a pass over a
// one-section strip.

#include "analysis/line_models/models.h"
#include "calc/line_walk.h"
#include "calc/stub_state.h"

namespace strav::line_detail {
namespace {

constexpr double kScreenLightSpeed = 300000.0;  // mm MHz, the constant of the screen's walk

}  // namespace

LineProperties h75Properties(const LineSubstrate& substrate, double w_mm, double f_MHz) {
  StubState s;
  setDefaultInputs(s);
  s.Er = static_cast<float>(substrate.Er);
  s.h = static_cast<float>(substrate.h_mm);
  s.t = static_cast<float>(substrate.t_um);
  s.w1 = static_cast<float>(w_mm);
  s.w2 = s.w1;
  s.n = 1;
  s.f = static_cast<float>(f_MHz);
  // The model at w2 with the open end; one section of width w2 gives the same Zo, eeff and vf.
  computeOpenEnd(s);

  LineProperties p;
  p.Zo = s.Zo;
  p.eeff = s.eeff;
  p.vf = s.vf;
  p.dl_mm = s.dl;
  p.lambda_g_mm = double{s.vf} * kScreenLightSpeed / double{s.f};
  addLosses(p, substrate, w_mm, f_MHz, fillingFactor(p.eeff, substrate.Er, w_mm / substrate.h_mm));
  return p;
}

}  // namespace strav::line_detail
