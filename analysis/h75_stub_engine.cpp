#include "analysis/h75_stub_engine.h"

#include <cassert>
#include <cmath>
#include <string>

#include "analysis/line_models/h75_line_model.h"
#include "analysis/walked_stub_engine.h"
#include "base/fault.h"
#include "calc/evaluation_pass.h"
#include "calc/termination.h"

namespace strav {
namespace {

/// A double of the stub as the screen stores it.
float single(double value) { return static_cast<float>(value); }

/// The single the screen stores for an input: the typed one, where it is given and lies within a
/// step of the double rounded (a typed text and its double differ by no more); else, the double
/// having been changed since it was typed (a tolerance study's sample, a solve's length), the
/// double rounded.
float storedSingle(double value, const std::optional<StubSingles>& typed,
                   float StubSingles::*field) {
  const float rounded = single(value);
  if (!typed) return rounded;
  const float given = (*typed).*field;
  const bool neighbour = given == rounded || given == std::nextafter(rounded, HUGE_VALF) ||
                         given == std::nextafter(rounded, -HUGE_VALF);
  return neighbour ? given : rounded;
}

/// Notes the end of the screen's search: its converged (or abandoned) frequency, and the walks.
class SearchEnd : public PassObserver {
 public:
  void searchStarting(const StubState&) override { searching_ = true; }
  void lineWalked(const StubState&, float) override {
    if (searching_) ++walks;
  }
  void trialJudged(const StubState&, SearchOutcome judged, float shownFrequency) override {
    if (judged == SearchOutcome::kConverged || judged == SearchOutcome::kAbandoned) {
      outcome = judged;
      frequency = shownFrequency;
    }
  }
  SearchOutcome outcome = SearchOutcome::kAbandoned;
  float frequency = 0;
  int walks = 0;

 private:
  bool searching_ = false;
};

class H75StubEngine final : public StubEngine {
 public:
  explicit H75StubEngine(const StubSpec& spec)
      : record_(screenRecordOf(spec)), typedF_(spec.f_MHz), stub_(spec) {
    // The stub as computed: the singles, widened.
    stub_.substrate.Er = record_.Er;
    stub_.substrate.h_mm = record_.h;
    stub_.substrate.t_um = record_.t;
    stub_.w1_mm = record_.w1;
    stub_.w2_mm = record_.w2;
    stub_.l_mm = record_.l;
    stub_.f_MHz = record_.f;
    stub_.end.value = endValue(record_);
  }

  const LineModelEntry& model() const override { return h75ModelEntry(); }
  const StubSpec& stub() const override { return stub_; }

  Outcome<EndOneView> at(double f_MHz) const override {
    if (!(f_MHz > 0)) return Failure{"the frequency must be above 0 MHz"};
    // The stub's own frequency is the single typed for it; any other the nearest single.
    const float f = f_MHz == typedF_ || f_MHz == stub_.f_MHz ? record_.f : single(f_MHz);
    StubState s = record_;
    s.f = f;
    PassObserver quiet;
    try {
      runEvaluationPass(s, EvaluationStart::atTermination, quiet);
    } catch (const Fault& fault) {
      return Failure{fault.what(), true};
    }
    EndOneView view;
    view.f_MHz = f;
    view.X1_ohm = s.X1;
    view.C1_pF = s.C1;
    view.L1_nH = s.L1;
    view.R1_ohm = 0;
    view.Z1_ohm = {0, view.X1_ohm};
    view.lossless = true;
    view.Zo_ohm = s.Zo;
    view.eeff = s.eeff;
    view.vf = s.vf;
    view.dl_mm = s.dl;
    view.warnings = warnings(f);
    return view;
  }

  Outcome<std::vector<SectionLine>> sections(double f_MHz) const override {
    if (!(f_MHz > 0)) return Failure{"the frequency must be above 0 MHz"};
    const float f = f_MHz == typedF_ || f_MHz == stub_.f_MHz ? record_.f : single(f_MHz);
    // The widths and lengths as the screen's walk steps them, each section's line the model's.
    const int n = record_.n;
    const float lSection = single(double{record_.l} / n);
    const float wStep = n == 1 ? 0.0f : single((double{record_.w2} - record_.w1) / (n - 1));
    float w = record_.w2;
    std::vector<SectionLine> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const Outcome<UniformLine> line = h75LineModel().lineOnly(stub_.substrate, w, f);
      if (!line) return line.failure();
      SectionLine section;
      section.w_mm = w;
      // The extension at w2 lengthens the first section, as the pass adds it.
      section.length_mm =
          k == 0 && record_.fringingOn ? double{single(double{lSection} + line->dl_mm)} : lSection;
      section.Zc_ohm = line->Zc_ohm;
      section.gamma_per_mm = line->gamma_per_mm;
      out.push_back(section);
      w = single(double{w} - wStep);
    }
    return out;
  }

  double reactanceOf(const EndTermination& end, double f_MHz) const override {
    // The screen's own conversions, in singles, with its signed convention (X < 0 capacitive).
    const float f = single(f_MHz);
    switch (end.kind) {
      case EndKind::capacitance:
        return end.value == 0 ? HUGE_VAL : -double{reactanceFromC(f, single(end.value)).X};
      case EndKind::inductance:
        return reactanceFromL(f, single(end.value)).X;
      case EndKind::reactance:
        return single(end.value);
      case EndKind::shorted:
        break;
    }
    return 0;
  }

  Outcome<SeriesResonanceView> resonance() const override {
    // As `strav calc --resonance` runs it: a pass of reactance mode at f (the termination
    // converted there), then the entry into resonance mode.
    StubState s = record_;
    SearchEnd end;
    try {
      runEvaluationPass(s, EvaluationStart::atTermination, end);
      s.mode = OperatingMode::kResonance;
      enterResonanceMode(s, end);
    } catch (const Fault& fault) {
      return Failure{fault.what(), true};
    }
    if (end.outcome != SearchOutcome::kConverged) {
      // The bound ends the search on its last walk; before it only a secant without slope can.
      return Failure{end.walks >= kSearchWalkBound
                         ? "the search reached its bound of " + std::to_string(kSearchWalkBound) +
                               " walks"
                         : std::string("the secant has no slope: two trials of the same X1")};
    }
    SeriesResonanceView view;
    view.fres_MHz = end.frequency;
    view.converged = true;
    view.evaluations = end.walks;
    view.warnings = warnings(end.frequency);
    return view;
  }

 private:
  static double endValue(const StubState& s) {
    switch (s.terminationKind) {
      case TerminationKind::kC:
        return s.enteredC;
      case TerminationKind::kL:
        return s.enteredL;
      case TerminationKind::kX:
        return s.enteredX;
      case TerminationKind::kNone:
        break;
    }
    return 0;
  }

  /// The model's ranges at both end widths; the stub is lossless, so nothing of the conductor
  /// loss `strav line` estimates for the strip.
  std::vector<std::string> warnings(double f_MHz) const {
    Substrate lossless = stub_.substrate;
    lossless.rho_ohm_m = 0;
    lossless.tand = 0;
    std::vector<std::string> all = h75LineModel().warnings(lossless, stub_.w1_mm, f_MHz);
    for (std::string& w : h75LineModel().warnings(lossless, stub_.w2_mm, f_MHz)) {
      bool seen = false;
      for (const std::string& known : all) seen = seen || known == w;
      if (!seen) all.push_back(std::move(w));
    }
    for (std::string& w : terminationWarnings(stub_.fringing, stub_.end.kind)) all.push_back(w);
    return all;
  }

  StubState record_;
  double typedF_;
  StubSpec stub_;
};

class H75ModelEntry final : public LineModelEntry {
 public:
  const std::string& name() const override { return h75LineModel().name(); }
  const std::string& description() const override { return h75LineModel().description(); }
  InputRange range(const std::string& input) const override {
    return h75LineModel().range(input);
  }
  InputRange widthRatioRange() const override { return h75LineModel().widthRatioRange(); }
  bool lossy() const override { return false; }
  Precision precision() const override { return Precision::single; }
  double freeSpaceWavelength_mm(double f_MHz) const override {
    return h75LineModel().freeSpaceWavelength_mm(f_MHz);
  }
  std::vector<std::string> warnings(const Substrate& substrate, double w_mm,
                                    double f_MHz) const override {
    return h75LineModel().warnings(substrate, w_mm, f_MHz);
  }
  Outcome<UniformLine> lineOnly(const Substrate& substrate, double w_mm,
                                double f_MHz) const override {
    return h75LineModel().lineOnly(substrate, w_mm, f_MHz);
  }
  std::unique_ptr<StubEngine> engine(const StubSpec& spec) const override {
    assert(insideRanges(*this, spec));
    return std::make_unique<H75StubEngine>(spec);
  }
};

}  // namespace

StubState screenRecordOf(const StubSpec& spec) {
  StubState s;
  setDefaultInputs(s);
  const std::optional<StubSingles>& typed = spec.singles;
  s.Er = storedSingle(spec.substrate.Er, typed, &StubSingles::Er);
  s.h = storedSingle(spec.substrate.h_mm, typed, &StubSingles::h_mm);
  s.t = storedSingle(spec.substrate.t_um, typed, &StubSingles::t_um);
  s.w1 = storedSingle(spec.w1_mm, typed, &StubSingles::w1_mm);
  s.w2 = storedSingle(spec.w2_mm, typed, &StubSingles::w2_mm);
  s.l = storedSingle(spec.l_mm, typed, &StubSingles::l_mm);
  s.f = storedSingle(spec.f_MHz, typed, &StubSingles::f_MHz);
  s.n = static_cast<std::int16_t>(spec.n);
  const float value = storedSingle(spec.end.value, typed, &StubSingles::endValue);
  switch (spec.end.kind) {
    case EndKind::capacitance:
      s.terminationKind = TerminationKind::kC;
      s.enteredC = value;
      break;
    case EndKind::inductance:
      s.terminationKind = TerminationKind::kL;
      s.enteredL = value;
      break;
    case EndKind::reactance:
      s.terminationKind = TerminationKind::kX;
      s.enteredX = value;
      break;
    case EndKind::shorted:
      s.terminationKind = TerminationKind::kNone;
      break;
  }
  s.fringingOn = spec.fringing;
  s.mode = OperatingMode::kReactance;
  s.tuningStep = 1.0f;
  return s;
}

const LineModelEntry& h75ModelEntry() {
  static const H75ModelEntry entry;
  return entry;
}

}  // namespace strav
