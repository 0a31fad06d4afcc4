#include "calc/line_walk.h"

#include "calc/microstrip.h"
#include "calc/reflection.h"
#include "calc/single.h"
#include "calc/termination.h"

namespace strav {
namespace {

constexpr float kFrequencyGuard = 1.0e-4f;  // a zero f met by the section loop
constexpr float kFourPi = 12.5664f;
constexpr double kLightSpeed = 300000.0;  // mm MHz

// Hammerstad's open-end extension.
constexpr float kExtensionFactor = 0.412f;
constexpr float kExtensionEeffOffset = 0.3f;
constexpr float kExtensionRatioOffset = 0.264f;
constexpr float kExtensionEeffBelow = 0.258f;
constexpr float kExtensionRatioBelow = 0.8f;
constexpr float kFringingFactor = 0.0126f;

}  // namespace

void convertTermination(StubState& s) {
  const TerminationKind& kind = s.terminationKind;
  if (kind == "c") {
    s.C2 = s.enteredC;
    reactanceFromC(s.f, s.L2, s.C2, s.X2);
    s.L2 = -s.L2;
    s.X2 = -s.X2;
  } else if (kind == "l") {
    s.L2 = s.enteredL;
    reactanceFromL(s.f, s.L2, s.C2, s.X2);
    s.C2 = -s.C2;
  } else if (kind == "x") {
    s.X2 = s.enteredX;
    equivalentsFromX(s.f, s.L2, s.C2, s.X2);
    s.C2 = -s.C2;
  }
}

void computeOpenEnd(StubState& s) {
  float wSection = s.w2;  // the guard of the model may change this copy, never the field w2
  microstripModel(s.Er, s.h, s.t, wSection, s.Zo, s.eeff, s.vf);
  // dl = 0.412 h (eeff + 0.3)(w2/h + 0.264) / ((eeff - 0.258)(w2/h + 0.8))
  const double u = quotient(s.w2, s.h);
  const double eeff = s.eeff;
  s.dl = store(quotient(double{kExtensionFactor} * s.h * (eeff + double{kExtensionEeffOffset}) *
                            (u + double{kExtensionRatioOffset}),
                        (eeff - double{kExtensionEeffBelow}) * (u + double{kExtensionRatioBelow})));
  // Cf = 0.0126 eeff w2 dl / h
  s.Cf = store(quotient(double{kFringingFactor} * eeff * s.w2 * s.dl, s.h));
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

  /// Zo, eeff and vf of the section with 0-based `index` at width `wSection` (whose zero guard
  /// may change it), written into the state as the model does.
  void modelOf(StubState& s, int index, float& wSection) {
    if (models_ != nullptr && models_->recorded) {
      const auto i = static_cast<std::size_t>(index);
      s.Zo = models_->sectionZo[i];
      s.eeff = models_->sectionEeff[i];
      s.vf = models_->sectionVf[i];
      return;
    }
    microstripModel(s.Er, s.h, s.t, wSection, s.Zo, s.eeff, s.vf);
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
  float lCurrent = s.fringingOn == 1 ? store(double{lSection} + s.dl) : lSection;
  float wSection = s.w2;
  float rRun = 0;  // the termination enters as a pure reactance
  float xRun = s.X2;
  float mag = 0;
  float theta = 0;
  SectionModelSource source(models);
  if (models != nullptr && !models->recorded && n > 0) {
    models->sectionZo.reserve(static_cast<std::size_t>(n));
    models->sectionEeff.reserve(static_cast<std::size_t>(n));
    models->sectionVf.reserve(static_cast<std::size_t>(n));
  }
  for (int section = 1; section <= n; ++section) {
    source.modelOf(s, section - 1, wSection);
    impedanceToReflection(s.Zo, rRun, xRun, mag, theta);
    if (s.f == 0) s.f = kFrequencyGuard;
    // Twice the electrical length: 4 pi lCurrent / wavelength, the wavelength being vf c / f.
    theta = store(theta -
                  quotient(double{lCurrent} * s.f * double{kFourPi}, double{s.vf} * kLightSpeed));
    reflectionToImpedance(s.Zo, rRun, xRun, mag, theta);
    wSection = store(double{wSection} - wStep);
    lCurrent = lSection;
  }
  source.walkDone();
  return xRun;
}

}  // namespace

float walkSections(StubState& s) {
  return walkSections(s, nullptr);
}

float walkSections(StubState& s, StripModels& models) {
  return walkSections(s, &models);
}

void computeReactanceResults(StubState& s, float xRun) {
  s.X1 = xRun;
  equivalentsFromX(s.f, s.L1, s.C1, s.X1);
  s.C1 = -s.C1;
  if (s.n == 1) {
    // The physical length only: dl is not part of l/lambda.
    s.lOverLambda = store(quotient(double{s.l} * s.f, double{s.vf} * kLightSpeed));
  }
}

}  // namespace strav
