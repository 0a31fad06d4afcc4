// What the batch side does with a stub's inputs: change one, check them against a model, convert
// its termination.

#include "analysis/stub_engine.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace strav {

double StubEngine::reactanceOf(const EndTermination& end, double f_MHz) const {
  const double omega = 2 * std::numbers::pi * f_MHz;  // rad/us: pF and nH give ohm below
  switch (end.kind) {
    case EndKind::capacitance:
      return end.value == 0 ? std::numeric_limits<double>::infinity() : -1e6 / (omega * end.value);
    case EndKind::inductance:
      return omega * end.value / 1000;
    case EndKind::reactance:
      return end.value;
    case EndKind::shorted:
      break;
  }
  return 0;
}

StubSpec withLength(const StubSpec& spec, double l_mm) {
  StubSpec out = spec;
  out.l_mm = l_mm;
  if (out.singles) out.singles->l_mm = static_cast<float>(l_mm);
  return out;
}

StubSpec atFrequency(const StubSpec& spec, double f_MHz) {
  StubSpec out = spec;
  out.f_MHz = f_MHz;
  if (out.singles) out.singles->f_MHz = static_cast<float>(f_MHz);
  return out;
}

bool insideRanges(const UniformLineModel& model, const StubSpec& spec) {
  const Substrate& s = spec.substrate;
  bool inside = model.range("Er").holds(s.Er) && model.range("h_mm").holds(s.h_mm) &&
                model.range("t_um").holds(s.t_um) && model.range("w_mm").holds(spec.w1_mm) &&
                model.range("w_mm").holds(spec.w2_mm) && model.range("l_mm").holds(spec.l_mm) &&
                model.range("n").holds(spec.n) && model.range("f_MHz").holds(spec.f_MHz);
  if (model.lossy())
    inside = inside && model.range("tand").holds(s.tand) &&
             model.range("rho_ohm_m").holds(s.rho_ohm_m) &&
             model.range("rough_um").holds(s.rough_um);
  return inside;
}

}  // namespace strav
