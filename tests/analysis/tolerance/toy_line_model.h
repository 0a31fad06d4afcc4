#pragma once
// A line model small enough to solve by hand, behind the stub engine's interface: a uniform
// line (its one width w2) whose permittivity depends on Er, h and w alone, open or shorted at
// end 2. Its resonance is the quarter wave c / (4 l sqrt(eeff)) exactly, so a study's yield on it
// has a closed form.

#include <cmath>
#include <memory>
#include <string>

#include "analysis/stub_engine.h"

namespace strav::toy {

inline constexpr double kLightMmPerMicrosecond = 299792.458;  // mm MHz
inline constexpr double kPi = 3.14159265358979323846;

/// Hammerstad's static eeff and Zo of a thin strip (w/h >= 1 form used everywhere: a toy).
inline double eeff(const StubSpec& s) {
  const double u = s.w2_mm / s.substrate.h_mm;
  return (s.substrate.Er + 1) / 2 + (s.substrate.Er - 1) / 2 / std::sqrt(1 + 12 / u);
}
inline double zo(const StubSpec& s) {
  const double u = s.w2_mm / s.substrate.h_mm;
  return 120 * kPi / std::sqrt(eeff(s)) / (u + 1.393 + 0.667 * std::log(u + 1.444));
}

class ToyEngine : public StubEngine {
 public:
  explicit ToyEngine(const StubSpec& spec) : spec_(spec) {}
  const LineModelEntry& model() const override;
  const StubSpec& stub() const override { return spec_; }
  Outcome<EndOneView> at(double f_MHz) const override {
    const double beta = 2 * kPi * f_MHz * std::sqrt(eeff(spec_)) / kLightMmPerMicrosecond;
    const double t = std::tan(beta * spec_.l_mm);
    EndOneView view;
    view.f_MHz = f_MHz;
    view.X1_ohm = spec_.end.kind == EndKind::shorted ? zo(spec_) * t : -zo(spec_) / t;
    if (!std::isfinite(view.X1_ohm)) return Failure{"the line model gives no finite result"};
    const double w = 2 * kPi * f_MHz * 1e6;
    view.C1_pF = -1e12 / (w * view.X1_ohm);
    view.L1_nH = view.X1_ohm / w * 1e9;
    view.Z1_ohm = {0, view.X1_ohm};
    return view;
  }
  Outcome<std::vector<SectionLine>> sections(double) const override { return Failure{"toy"}; }
  Outcome<SeriesResonanceView> resonance() const override {
    if (spec_.end.kind == EndKind::shorted) return Failure{"no series resonance (toy)"};
    SeriesResonanceView view;
    view.fres_MHz = kLightMmPerMicrosecond / (4 * spec_.l_mm * std::sqrt(eeff(spec_)));
    return view;
  }

 private:
  StubSpec spec_;
};

class ToyModel : public LineModelEntry {
 public:
  const std::string& name() const override { return name_; }
  const std::string& description() const override { return name_; }
  InputRange range(const std::string& input) const override {
    if (input == "Er") return {1, 1e9};
    if (input == "t_um") return {0, 1e9};
    return {0, 1e9, false, true};  // h, w, l, f: above zero
  }
  InputRange widthRatioRange() const override { return {0.05, 20}; }
  bool lossy() const override { return false; }
  Outcome<UniformLine> lineOnly(const Substrate&, double, double) const override {
    return Failure{"toy"};
  }
  std::vector<std::string> warnings(const Substrate&, double, double) const override { return {}; }
  std::unique_ptr<StubEngine> engine(const StubSpec& spec) const override {
    return std::make_unique<ToyEngine>(spec);
  }

 private:
  std::string name_ = "toy";
};

inline const LineModelEntry& ToyEngine::model() const {
  static const ToyModel toy;
  return toy;
}

/// The toy's uniform open stub: Er 4.5, h 1.6 mm, w 3 mm, l 10 mm, n 1.
inline StubSpec openStub() {
  StubSpec s;
  s.n = 1;
  s.w1_mm = s.w2_mm = 3;
  s.end = {EndKind::capacitance, 0};
  return s;
}

}  // namespace strav::toy
