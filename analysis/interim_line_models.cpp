// The models by name on top of the line models (h75, hjkj), for the commands that take an engine
// until the engine's own factory is built: each stub walked section by section in complex
// arithmetic from end 2.

#include <cmath>
#include <numbers>

#include "analysis/line_models/line_model.h"
#include "analysis/stub_engine.h"

namespace strav {
namespace {

LineSubstrate lineSubstrate(const Substrate& s) {
  return {s.Er, s.h_mm, s.t_um, s.tand, s.rho_ohm_m, s.rough_um};
}

// Keeps its own copies of the name and the stub, so it does not depend on the entry that made it.
// at() relies on the order sections() gives: the section at end 2 first.
class InterimEngine final : public StubEngine {
 public:
  InterimEngine(LineModelKind kind, std::string name, StubSpec spec)
      : kind_(kind), name_(std::move(name)), spec_(spec) {}
  const std::string& modelName() const override { return name_; }
  const StubSpec& stub() const override { return spec_; }

  Outcome<EndOneView> at(double f_MHz) const override {
    const Outcome<std::vector<SectionLine>> lines = sections(f_MHz);
    if (!lines) return Failure{lines.reason()};
    // With f in MHz, C in pF and L in nH, the factors 1e6 and 1/1000 remain below: at 100 MHz
    // omega is 628.3, so 10 pF gives -159.2 ohm and 100 nH gives 62.8 ohm.
    const double omega = 2 * std::numbers::pi * f_MHz;
    bool open = false;
    std::complex<double> Z;
    switch (spec_.end.kind) {
      case EndKind::capacitance:
        // 0 pF is an open end, whose infinite impedance Z cannot hold; the flag carries it into
        // the first section.
        open = spec_.end.value == 0;
        if (!open) Z = {0, -1e6 / (omega * spec_.end.value)};
        break;
      case EndKind::inductance: Z = {0, omega * spec_.end.value / 1000}; break;
      case EndKind::reactance: Z = {0, spec_.end.value}; break;
      case EndKind::shorted: break;
    }
    for (const SectionLine& s : *lines) {
      const std::complex<double> t = std::tanh(s.gamma_per_mm * s.length_mm);
      // Each step moves the load Z through one section towards end 1. For an open end the
      // formula's limit is Zc / t; a shorted end starts from Z = 0 and gives Zc * t.
      Z = open ? s.Zc_ohm / t : s.Zc_ohm * (Z + s.Zc_ohm * t) / (s.Zc_ohm + Z * t);
      open = false;
    }
    if (!std::isfinite(Z.real()) || !std::isfinite(Z.imag()))
      return Failure{"the line model gives no finite result for these inputs"};
    EndOneView view;
    view.f_MHz = f_MHz;
    view.Z1_ohm = Z;
    view.X1_ohm = Z.imag();
    // h75 counts as lossless, so R1 is exactly 0 there, whatever real part the complex arithmetic
    // leaves in Z.
    view.R1_ohm = kind_ == LineModelKind::h75 ? 0 : Z.real();
    // Both equivalents come from the same X1 and so have opposite signs: -159.2 ohm at 100 MHz is
    // 10 pF or -253.3 nH.
    view.C1_pF = -1e6 / (omega * view.X1_ohm);
    view.L1_nH = 1000 * view.X1_ohm / omega;
    view.lossless = kind_ == LineModelKind::h75;
    return view;
  }

  Outcome<std::vector<SectionLine>> sections(double f_MHz) const override {
    std::vector<SectionLine> out;
    const int n = spec_.n;
    const double step = n > 1 ? (spec_.w2_mm - spec_.w1_mm) / (n - 1) : 0;
    for (int k = 0; k < n; ++k) {
      // With w2 = 5, w1 = 2 and n = 4 the step is 1 and the widths are 5, 4, 3, 2. The last is w1
      // itself, so rounding in k * step cannot shift it.
      const double w = n == 1 ? spec_.w1_mm : (k == n - 1 ? spec_.w1_mm : spec_.w2_mm - k * step);
      const LineProperties p = lineProperties(kind_, lineSubstrate(spec_.substrate), w, f_MHz);
      const LossyLine line = lossyLine(p, f_MHz);
      double length = spec_.l_mm / n;
      // The extension belongs to end 2 alone, so only the first section is lengthened.
      if (k == 0 && spec_.fringing) length += p.dl_mm;
      out.push_back({w, length, line.Zc, line.gamma});
    }
    return out;
  }

  Outcome<SeriesResonanceView> resonance() const override {
    return Failure{"no series resonance search in this engine"};
  }

 private:
  LineModelKind kind_;
  std::string name_;
  StubSpec spec_;
};

class InterimEntry final : public LineModelEntry {
 public:
  InterimEntry(LineModelKind kind, std::string name, std::string description)
      : kind_(kind), name_(std::move(name)), description_(std::move(description)) {}
  const std::string& name() const override { return name_; }
  const std::string& description() const override { return description_; }
  InputRange range(const std::string& input) const override {
    if (input == "Er") return {1, 1e9};
    if (input == "t_um" || input == "tand" || input == "rho_ohm_m" || input == "rough_um")
      return {0, 1e9};
    if (input == "n") return {1, 32767};
    // An input not named above, an unknown name included, ends up here.
    return {0, 1e9, false, true};
  }
  bool lossy() const override { return kind_ == LineModelKind::hjkj; }
  Outcome<UniformLine> line(const Substrate& substrate, double w_mm, double f_MHz) const override {
    const LineSubstrate s = lineSubstrate(substrate);
    const LineProperties p = lineProperties(kind_, s, w_mm, f_MHz);
    const LossyLine l = lossyLine(p, f_MHz);
    UniformLine u{p.Zo, p.eeff, p.vf, p.lambda_g_mm, p.dl_mm, p.alpha_c_dB_m, p.alpha_d_dB_m,
                  l.Zc, l.gamma, validityWarnings(kind_, s, w_mm, f_MHz)};
    if (!std::isfinite(u.Zo_ohm) || !std::isfinite(u.gamma_per_mm.imag()))
      return Failure{"the line model gives no finite result for these inputs"};
    return u;
  }
  std::unique_ptr<StubEngine> engine(const StubSpec& spec) const override {
    return std::make_unique<InterimEngine>(kind_, name_, spec);
  }

 private:
  LineModelKind kind_;
  std::string name_;
  std::string description_;
};

}  // namespace

const std::vector<const LineModelEntry*>& lineModels() {
  // The statics are built on the first call and live until the program ends, so the entry pointers
  // handed out stay valid.
  static const InterimEntry h75(LineModelKind::h75, "h75", "the screen's quasi-static lossless model");
  static const InterimEntry hjkj(LineModelKind::hjkj, "hjkj",
                                 "Hammerstad-Jensen with Kirschning-Jansen dispersion and losses");
  static const std::vector<const LineModelEntry*> all{&h75, &hjkj};
  return all;
}

// The match is exact and case-sensitive; an unknown name gives nullptr, which the caller must test
// for.
const LineModelEntry* findLineModel(const std::string& name) {
  for (const LineModelEntry* entry : lineModels())
    if (entry->name() == name) return entry;
  return nullptr;
}

}  // namespace strav
