#include "calc/line_walk.h"

#include "calc/microstrip.h"
#include "calc/reflection.h"
#include "calc/checked_arithmetic.h"
#include "calc/termination.h"

namespace strav {
namespace {

constexpr float kFrequencyGuard = 1.0e-4f;  // a zero f met by the section loop
constexpr float kFourPi = 12.5664f;

// Hammerstad's open-end extension.
constexpr float kExtensionFactor = 0.412f;
constexpr float kExtensionEeffOffset = 0.3f;
constexpr float kExtensionRatioOffset = 0.264f;
constexpr float kExtensionEeffBelow = 0.258f;
constexpr float kExtensionRatioBelow = 0.8f;
constexpr float kFringingFactor = 0.0126f;

}  // namespace

void convertTermination(StubState& s) {
  const TerminationKind kind = s.terminationKind;
  float* own = nullptr;  // the quantity the kind was entered as
  switch (kind) {
    case TerminationKind::kC:
      s.C2 = s.enteredC;
      own = &s.C2;
      break;
    case TerminationKind::kL:
      s.L2 = s.enteredL;
      own = &s.L2;
      break;
    case TerminationKind::kX:
      s.X2 = s.enteredX;
      own = &s.X2;
      break;
    case TerminationKind::kNone:  // C2, L2 and X2 stay as they are
      return;
  }
  // The conversion's zero guards stay in the record: a zero f, or a zero entered value, is
  // replaced there by the value the conversion took.
  guardZero(s.f, kConversionZeroGuard);
  guardZero(*own, kConversionZeroGuard);
  const ReactiveEquivalents end2 = kind == TerminationKind::kC   ? reactanceFromC(s.f, s.C2)
                                   : kind == TerminationKind::kL ? reactanceFromL(s.f, s.L2)
                                                                 : equivalentsFromX(s.f, s.X2);
  // The signed convention (X < 0 capacitive): a capacitor's L and X are negated, the C of the
  // other two kinds.
  const bool capacitor = kind == TerminationKind::kC;
  if (!capacitor) s.C2 = -end2.C;
  if (kind != TerminationKind::kL) s.L2 = capacitor ? -end2.L : end2.L;
  if (kind != TerminationKind::kX) s.X2 = capacitor ? -end2.X : end2.X;
}

OpenEnd openEndOf(float Er, float h, float t, float w2) {
  OpenEnd end;
  end.model = microstripModel(Er, h, t, w2);
  guardZero(h, kModelZeroGuard);
  // dl = 0.412 h (eeff + 0.3)(w2/h + 0.264) / ((eeff - 0.258)(w2/h + 0.8))
  const double u = quotient(w2, h);
  const double eeff = end.model.eeff;
  end.dl = store(quotient(double{kExtensionFactor} * h * (eeff + double{kExtensionEeffOffset}) *
                              (u + double{kExtensionRatioOffset}),
                          (eeff - double{kExtensionEeffBelow}) * (u + double{kExtensionRatioBelow})));
  // Cf = 0.0126 eeff w2 dl / h
  end.Cf = store(quotient(double{kFringingFactor} * eeff * w2 * end.dl, h));
  return end;
}

namespace {

/// The model's zero guards of t and h stay in the record (the width's guard never does: w1 and
/// w2 are the user's, the walk works on a copy).
void guardModelInputs(StubInputs& s) {
  guardZero(s.t, kModelZeroGuard);
  guardZero(s.h, kModelZeroGuard);
}

void storeModel(PassResults& results, const MicrostripResult& model) {
  results.Zo = model.Zo;
  results.eeff = model.eeff;
  results.vf = model.vf;
}

}  // namespace

void computeOpenEnd(StubState& s) {
  guardModelInputs(s);
  const OpenEnd end = openEndOf(s.Er, s.h, s.t, s.w2);
  storeModel(s, end.model);
  s.dl = end.dl;
  s.Cf = end.Cf;
}

void computeOpenEnd(StubState& s, StripModels& models) {
  if (!models.recorded) {
    computeOpenEnd(s);
    models.endZo = s.Zo;
    models.endEeff = s.eeff;
    models.endVf = s.vf;
    models.dl = s.dl;
    models.Cf = s.Cf;
    return;
  }
  s.Zo = models.endZo;
  s.eeff = models.endEeff;
  s.vf = models.endVf;
  s.dl = models.dl;
  s.Cf = models.Cf;
}

namespace {

/// The line model of each section as the walk meets it: evaluated, or recorded on the way, or
/// replayed from a record.
class SectionModelSource {
 public:
  explicit SectionModelSource(StripModels* models) : models_(models) {}

  /// Zo, eeff and vf of the section with 0-based `index` at the walk's running width
  /// `wSection`, written into the state as the model gives them. A zero width stays replaced in
  /// the running width, so the next section's width steps from the guarded value.
  void modelOf(StubState& s, int index, float& wSection) {
    if (models_ != nullptr && models_->recorded) {
      const auto i = static_cast<std::size_t>(index);
      s.Zo = models_->sectionZo[i];
      s.eeff = models_->sectionEeff[i];
      s.vf = models_->sectionVf[i];
      return;
    }
    guardModelInputs(s);
    guardZero(wSection, kModelZeroGuard);
    storeModel(s, microstripModel(s.Er, s.h, s.t, wSection));
    if (models_ != nullptr) {
      models_->sectionZo.push_back(s.Zo);
      models_->sectionEeff.push_back(s.eeff);
      models_->sectionVf.push_back(s.vf);
    }
  }

  /// After the last section: the record is complete (a walk that faulted leaves it unrecorded).
  void walkDone() {
    if (models_ != nullptr) models_->recorded = true;
  }

 private:
  StripModels* models_;
};

float walkSections(StubState& s, StripModels* models) {
  const std::int16_t n = s.n;
  const float lSection = store(quotient(s.l, n));
  const float wStep = n == 1 ? 0.0f : store(quotient(double{s.w2} - s.w1, minus16(n, 1)));
  float lCurrent = s.fringingOn ? store(double{lSection} + s.dl) : lSection;
  float wSection = s.w2;
  Impedance run{.R = 0, .X = s.X2};  // the termination enters as a pure reactance
  SectionModelSource source(models);
  if (models != nullptr && !models->recorded && n > 0) {
    models->sectionZo.reserve(static_cast<std::size_t>(n));
    models->sectionEeff.reserve(static_cast<std::size_t>(n));
    models->sectionVf.reserve(static_cast<std::size_t>(n));
  }
  for (int section = 1; section <= n; ++section) {
    source.modelOf(s, section - 1, wSection);
    Reflection gamma = impedanceToReflection(s.Zo, run);
    // A zero f met by the section loop stays replaced in the record.
    guardZero(s.f, kFrequencyGuard);
    // Twice the electrical length: 4 pi lCurrent / wavelength, the wavelength being vf c / f.
    gamma.theta = store(gamma.theta - quotient(double{lCurrent} * s.f * double{kFourPi},
                                               double{s.vf} * kScreenLightSpeed_mm_MHz));
    run = reflectionToImpedance(s.Zo, gamma);
    wSection = store(double{wSection} - wStep);
    lCurrent = lSection;
  }
  source.walkDone();
  return run.X;
}

}  // namespace

float walkSections(StubState& s) {
  return walkSections(s, nullptr);
}

float walkSections(StubState& s, StripModels& models) {
  return walkSections(s, &models);
}

void computeReactanceResults(StubState& s, float xRun) {
  // The conversion's zero guards stay in the record: a zero f, or a zero X1, as it took them.
  s.X1 = xRun;
  guardZero(s.f, kConversionZeroGuard);
  guardZero(s.X1, kConversionZeroGuard);
  const ReactiveEquivalents end1 = equivalentsFromX(s.f, s.X1);
  s.L1 = end1.L;
  s.C1 = -end1.C;
  if (s.n == 1) {
    // The physical length only: dl is not part of l/lambda.
    s.lOverLambda = store(quotient(double{s.l} * s.f, double{s.vf} * kScreenLightSpeed_mm_MHz));
  }
}

}  // namespace strav
