#pragma once
// The one record of a run. Every layer reads and writes its fields directly; it lives with the
// numerical core because the evaluation pass writes some inputs in place (the zero guards of h, t
// and f), and the core must not depend on anything above it.

#include <cstdint>
#include <string>

#include "base/key.h"

namespace strav {

/// Which quantity the user entered for end 2: "c", "l" or "x"; any other text means none.
using TerminationKind = std::string;

/// 0 = reactance mode, 1 = resonance mode.
enum OperatingMode : std::int16_t { kReactanceMode = 0, kResonanceMode = 1 };

struct StubState {
  // Inputs kept in the settings file (item order there: Er h t w1 w2 n l f C2 X2 L2 kind).
  float Er = 0;      ///< relative permittivity of the substrate
  float h = 0;       ///< substrate height, mm
  float t = 0;       ///< metal thickness, um
  float w1 = 0;      ///< strip width at end 1, mm
  float w2 = 0;      ///< strip width at end 2, mm
  std::int16_t n = 0;  ///< number of uniform sections
  float l = 0;       ///< physical length of the strip, mm
  float f = 0;       ///< frequency, MHz (the trial frequency while a search runs)
  float C2 = 0;      ///< termination at end 2 as a capacitance, pF
  float X2 = 0;      ///< termination at end 2 as a reactance, ohm
  float L2 = 0;      ///< termination at end 2 as an inductance, nH
  TerminationKind terminationKind;

  // Kept for the run only.
  float enteredC = 0;  ///< pF typed at the termination prompt
  float enteredL = 0;  ///< nH
  float enteredX = 0;  ///< ohm
  std::int16_t mode = kReactanceMode;
  std::int16_t fringingOn = 0;  ///< 1: the open-end extension dl is added to the strip
  float tuningStep = 1.0f;      ///< mm, the step of the arrow keys
  Key lastKey;                  ///< the command loop's key from its last poll (none: nothing typed)
  std::int16_t enteredN = 0;    ///< the count typed at the n prompt

  // Results of the last evaluation pass.
  float C1 = 0;  ///< pF
  float L1 = 0;  ///< nH
  float X1 = 0;  ///< ohm
  float Zo = 0;  ///< ohm
  float eeff = 0;
  float vf = 0;
  float dl = 0;  ///< open-end extension at w2, mm
  float Cf = 0;  ///< open-end fringing capacitance at w2, pF
  float lOverLambda = 0;

  // The resonance search.
  float fSaved = 0;
  float fPrev = 0;
  float xPrev = 0;
  float fNext = 0;
};

/// The eight inputs a first run and the recovery path start from.
inline void setDefaultInputs(StubState& s) {
  s.Er = 4.5f;
  s.h = 1.6f;
  s.t = 30.0f;
  s.w1 = 1.0f;
  s.w2 = 3.0f;
  s.n = 8;
  s.l = 10.0f;
  s.f = 144.0f;
}

}  // namespace strav
