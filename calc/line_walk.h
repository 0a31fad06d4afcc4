#pragma once
// The numbers of one evaluation pass, stage by stage: the termination at end 2, the open end at
// width w2, the walk of the n sections from end 2 to end 1, and the reactance results at end 1.
// Prints and the order of the stages belong to the pass (calc/evaluation_pass.h).

#include <vector>

#include "calc/microstrip.h"
#include "calc/stub_state.h"

namespace strav {

/// The screen's round speed of light, in mm MHz, as its walk takes it: a free-space wavelength in
/// mm is this over f. (The other line models take the physical one, line_constants.)
inline constexpr double kScreenLightSpeed_mm_MHz = 300000.0;

/// C2, L2 and X2 from the value entered for the termination kind, with the signed convention
/// applied (X < 0 capacitive). No kind leaves all three as they are.
void convertTermination(StubState& s);

/// The open end at width w2: the line model there, the extension dl (mm) and the fringing
/// capacitance Cf (pF).
struct OpenEnd {
  MicrostripResult model;
  float dl = 0;
  float Cf = 0;
};
[[nodiscard]] OpenEnd openEndOf(float Er, float h, float t, float w2);

/// What the line model gives along one strip: nothing of it depends on f, so the walks of one
/// resonance search, which change only f, can take it from the first walk instead of evaluating
/// the model n + 1 times on every walk. The first walk records; the later ones replay the same
/// stored values, so every result is bit for bit that of the plain walk.
struct StripModels {
  bool recorded = false;
  // The open end at width w2: the model there, dl and Cf.
  float endZo = 0, endEeff = 0, endVf = 0, dl = 0, Cf = 0;
  // Each section's Zo, eeff and vf, from end 2 to end 1 (a walk that faults part way leaves
  // those of the section it stopped in, as the plain walk does).
  std::vector<float> sectionZo, sectionEeff, sectionVf;
};

/// The open end of the strip into the record: Zo, eeff and vf at width w2, dl and Cf.
void computeOpenEnd(StubState& s);
/// The same from `models` once they are recorded.
void computeOpenEnd(StubState& s, StripModels& models);

/// Walks the n sections from end 2 (width w2) to end 1 (width w1), starting from the pure
/// reactance X2, and returns xRun, the reactance end 1 sees. Zo, eeff and vf are left as those of
/// the last section walked. n = 0 is a division by zero; a negative n walks nothing.
[[nodiscard]] float walkSections(StubState& s);
/// The same, recording each section's model into `models` on the first walk and taking it from
/// there on every later one. Er, h, t, w1, w2 and n must not change between the walks.
[[nodiscard]] float walkSections(StubState& s, StripModels& models);

/// X1 = xRun with its equivalents C1 (positive when capacitive) and L1, and for a one-section
/// strip its electrical length l/lambda.
void computeReactanceResults(StubState& s, float xRun);

}  // namespace strav
