#include "analysis/walked_stub_engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/open_end.h"
#include "analysis/json_writer.h"

namespace strav {
namespace {

using line_constants::kLightSpeed_mm_MHz;

// Scan steps per line wavelength: a half wavelength (pole to pole) spans 32 of them.
constexpr double kStepsPerWavelength = 64;
// The scan ends where the strip is this many free-space wavelengths long.
constexpr double kWavelengthsScanned = 2;
// Sections walked in the scan at most (its steps times n): a strip far shorter than its open-end
// extension, or a huge n, ends the scan early rather than running for minutes.
constexpr double kSectionWalksScanned = 4e6;
constexpr long kMinScanSteps = 4096;

constexpr const char* kNoImpedance = "end 1 sees no finite impedance";

/// The walk at one frequency: what end 1 sees and the section there.
struct Walk {
  LoadImpedance Z1;
  UniformLine atEnd1;
  double dl_mm = 0;
};

void addOnce(std::vector<std::string>& all, std::vector<std::string> more) {
  for (std::string& w : more)
    if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(std::move(w));
}

class WalkedStubEngine final : public StubEngine {
 public:
  WalkedStubEngine(const LineModelEntry& entry, const UniformLineModel& model,
                   const StubSpec& spec)
      : entry_(entry), model_(model), stub_(spec) {}

  const LineModelEntry& model() const override { return entry_; }
  const StubSpec& stub() const override { return stub_; }

  Outcome<std::vector<SectionLine>> sections(double f_MHz) const override {
    std::vector<SectionLine> out;
    std::optional<Failure> failed = sectionLinesAt(f_MHz, out, nullptr, nullptr);
    if (failed) return *failed;
    return out;
  }

  Outcome<EndOneView> at(double f_MHz) const override {
    const Outcome<Walk> walk = walkAt(f_MHz);
    if (!walk) return walk.failure();
    if (walk->Z1.open) return Failure{kNoImpedance, true};
    EndOneView view;
    view.f_MHz = f_MHz;
    view.Z1_ohm = walk->Z1.Z_ohm;
    view.X1_ohm = view.Z1_ohm.imag();
    view.R1_ohm = view.Z1_ohm.real();
    const ReactanceEquivalents eq = equivalentsOfReactance(view.X1_ohm, f_MHz);
    view.C1_pF = eq.C_pF;
    view.L1_nH = eq.L_nH;
    view.lossless = false;
    view.Zo_ohm = walk->atEnd1.Zo_ohm;
    view.eeff = walk->atEnd1.eeff;
    view.vf = walk->atEnd1.vf;
    view.dl_mm = walk->dl_mm;
    view.warnings = warnings(f_MHz);
    return view;
  }

  Outcome<SeriesResonanceView> resonance() const override {
    const ImpedanceOfFrequency impedance =
        [this](double f) -> std::optional<std::complex<double>> {
      const Outcome<Walk> walk = walkAt(f);
      if (!walk || walk->Z1.open) return std::nullopt;
      return walk->Z1.Z_ohm;
    };
    const SeriesResonance found = findSeriesResonance(impedance, stubResonanceScan(stub_));
    if (!found.found) {
      return Failure{"X1 does not rise through 0 below " + realText(found.scannedTo_MHz) +
                     " MHz, as far as the scan went"};
    }
    SeriesResonanceView view;
    view.fres_MHz = found.fres_MHz;
    view.converged = found.converged;
    view.Q = found.Q;
    view.R1_at_fres_ohm = found.R_ohm;
    view.dX1_df_ohm_per_MHz = found.dXdf_ohmPerMHz;
    view.evaluations = found.evaluations;
    if (found.Q && stub_.end.kind == EndKind::capacitance && stub_.end.value == 0 && radiates()) {
      // The radiation's own Q: the part of R1 at fres the open end's radiation adds.
      const Outcome<Walk> still = walkAt(found.fres_MHz, false);
      if (still && !still->Z1.open) {
        const double Rrad = found.R_ohm - still->Z1.Z_ohm.real();
        if (Rrad > 0) view.Q_radiation = found.fres_MHz * found.dXdf_ohmPerMHz / (2 * Rrad);
      }
    }
    view.warnings = warnings(found.fres_MHz);
    return view;
  }

 private:
  /// The n sections at f into `out` (widths w2, w2 - step, ..., w1 from end 2; each l/n long, the
  /// first one dl longer with fringing), and the line at end 1 and dl when asked; the failure of
  /// the model where it gives no line.
  std::optional<Failure> sectionLinesAt(double f_MHz, std::vector<SectionLine>& out,
                                        UniformLine* atEnd1, double* dl,
                                        UniformLine* atEnd2Out = nullptr) const {
    if (!(f_MHz > 0) || !std::isfinite(f_MHz))
      return Failure{"the frequency must be a finite number above 0 MHz"};
    const Substrate& substrate = stub_.substrate;
    const Outcome<UniformLine> atEnd2 = model_.lineOnly(substrate, stub_.w2_mm, f_MHz);
    if (!atEnd2) return atEnd2.failure();
    if (dl != nullptr) *dl = atEnd2->dl_mm;
    if (atEnd2Out != nullptr) *atEnd2Out = *atEnd2;
    const int n = std::max(stub_.n, 1);
    const double lSection = stub_.l_mm / n;
    const double wStep = n == 1 ? 0.0 : (stub_.w2_mm - stub_.w1_mm) / (n - 1);
    out.clear();
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      // The last section has exactly w1 (no sum of rounded steps).
      const double w = n == 1 ? stub_.w2_mm : (k == n - 1 ? stub_.w1_mm : stub_.w2_mm - k * wStep);
      std::optional<Outcome<UniformLine>> other;
      if (k > 0) {
        other = model_.lineOnly(substrate, w, f_MHz);
        if (!*other) return other->failure();
      }
      const UniformLine& line = k == 0 ? *atEnd2 : **other;
      if (k == n - 1 && atEnd1 != nullptr) *atEnd1 = line;
      SectionLine section;
      section.w_mm = w;
      section.length_mm = k == 0 && stub_.fringing ? lSection + atEnd2->dl_mm : lSection;
      section.Zc_ohm = line.Zc_ohm;
      section.gamma_per_mm = line.gamma_per_mm;
      out.push_back(section);
    }
    return std::nullopt;
  }

  Outcome<Walk> walkAt(double f_MHz, bool radiating = true) const {
    Walk walk;
    std::vector<SectionLine> lines;
    UniformLine atEnd2;
    if (std::optional<Failure> failed =
            sectionLinesAt(f_MHz, lines, &walk.atEnd1, &walk.dl_mm, &atEnd2))
      return *failed;
    LoadImpedance load = terminationAt(stub_.end, f_MHz);
    if (load.open && radiating) {
      // The open end radiates: Lewin's conductance across it, from the line at end 2.
      const double G = openEndRadiationConductance(model_, stub_.substrate, atEnd2, f_MHz);
      if (G > 0) load = LoadImpedance{false, {1.0 / G, 0}};
    }
    walk.Z1 = cascade(load, lines);
    return walk;
  }

  /// An open end radiates on a line with losses; a stub with neither tan d nor rho is the ideal
  /// line.
  bool radiates() const {
    return model_.lossy() && (stub_.substrate.tand > 0 || stub_.substrate.rho_ohm_m > 0);
  }

  /// The model's warnings for both end widths at f, each once, in order.
  std::vector<std::string> warnings(double f_MHz) const {
    std::vector<std::string> all = model_.warnings(stub_.substrate, stub_.w1_mm, f_MHz);
    addOnce(all, model_.warnings(stub_.substrate, stub_.w2_mm, f_MHz));
    addOnce(all, terminationWarnings(stub_.fringing, stub_.end.kind));
    return all;
  }

  const LineModelEntry& entry_;
  const UniformLineModel& model_;
  StubSpec stub_;
};

class WalkedModelEntry final : public LineModelEntry {
 public:
  explicit WalkedModelEntry(const UniformLineModel& line) : line_(line) {}
  const std::string& name() const override { return line_.name(); }
  const std::string& description() const override { return line_.description(); }
  InputRange range(const std::string& input) const override { return line_.range(input); }
  InputRange widthRatioRange() const override { return line_.widthRatioRange(); }
  bool lossy() const override { return line_.lossy(); }
  Precision precision() const override { return line_.precision(); }
  double freeSpaceWavelength_mm(double f_MHz) const override {
    return line_.freeSpaceWavelength_mm(f_MHz);
  }
  std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                    double f_MHz) const override {
    return line_.warnings(substrate, w_mm, f_MHz);
  }
  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    return line_.lineOnly(substrate, w_mm, f_MHz);
  }
  std::unique_ptr<StubEngine> engine(const StubSpec& spec) const override {
    assert(insideRanges(*this, spec));
    return std::make_unique<WalkedStubEngine>(*this, line_, spec);
  }

 private:
  const UniformLineModel& line_;
};

}  // namespace

std::unique_ptr<LineModelEntry> walkedModelEntry(const UniformLineModel& line) {
  return std::make_unique<WalkedModelEntry>(line);
}

LoadImpedance terminationAt(const EndTermination& end, double f_MHz) {
  const double omega = 2 * std::numbers::pi * f_MHz;  // rad/us: pF and nH give ohm below
  switch (end.kind) {
    case EndKind::capacitance:
      if (end.value == 0) return {true, {}};
      return {false, {0, -1e6 / (omega * end.value)}};
    case EndKind::inductance:
      return {false, {0, omega * end.value / 1000}};
    case EndKind::reactance:
      return {false, {0, end.value}};
    case EndKind::shorted:
      break;
  }
  return {false, {0, 0}};
}

LoadImpedance cascade(LoadImpedance load, const std::vector<SectionLine>& sections) {
  LoadImpedance Z = load;
  for (const SectionLine& section : sections) {
    const std::complex<double> Zc = section.Zc_ohm;
    const std::complex<double> tanhGl = std::tanh(section.gamma_per_mm * section.length_mm);
    // An open load: the limit of the general form, Zc / tanh(gamma l).
    const std::complex<double> next =
        Z.open ? Zc / tanhGl : Zc * (Z.Z_ohm + Zc * tanhGl) / (Zc + Z.Z_ohm * tanhGl);
    Z = std::isfinite(next.real()) && std::isfinite(next.imag()) ? LoadImpedance{false, next}
                                                                  : LoadImpedance{true, {}};
  }
  return Z;
}

ReactanceEquivalents equivalentsOfReactance(double X_ohm, double f_MHz) {
  const double omega = 2 * std::numbers::pi * f_MHz;
  return {-1e6 / (omega * X_ohm), 1000 * X_ohm / omega};
}

double openEndRadiationConductance(const UniformLineModel& model, const Substrate& substrate,
                                   const UniformLine& atEnd2, double f_MHz) {
  if (!model.lossy() || !(substrate.tand > 0 || substrate.rho_ohm_m > 0)) return 0;
  return radiation::openEndConductance(atEnd2.Zo_ohm, atEnd2.eeff, substrate.h_mm, f_MHz);
}

std::vector<std::string> terminationWarnings(bool fringing, EndKind end) {
  if (!fringing || end != EndKind::shorted) return {};
  return {"fringing lengthens the shorted end 2 by the open-end extension, which a short does "
          "not have: the resonance comes out low"};
}

ResonanceScan stubResonanceScan(const StubSpec& stub) {
  const double longest = stub.l_mm + (stub.fringing ? stub.substrate.h_mm : 0.0);
  ResonanceScan scan;
  scan.step_MHz = kLightSpeed_mm_MHz /
                  (std::sqrt(std::max(stub.substrate.Er, 1.0)) * longest * kStepsPerWavelength);
  scan.fMax_MHz = kWavelengthsScanned * kLightSpeed_mm_MHz / stub.l_mm;
  scan.maxSteps =
      std::max(kMinScanSteps, static_cast<long>(kSectionWalksScanned / std::max(stub.n, 1)));
  return scan;
}

}  // namespace strav
