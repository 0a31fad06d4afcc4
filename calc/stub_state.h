#pragma once
// The one record of a run, made of four groups with one owner each:
//   StubInputs   the inputs and the termination the settings file keeps; the field edits and the
//                settings reader write them, and the pass's zero guards (h, t, f) and conversion
//                of the termination (C2, L2, X2)
//   SessionState what the run keeps beside them: the entered termination values, the mode, the
//                fringing flag, the tuning step, the last key, the n being typed; the commands
//   PassResults  the results of the last evaluation pass; only the pass writes them
//   SearchMemory the resonance search's points; only the search writes them
// The groups are bases, so every field keeps its plain name (s.Er, s.X1, s.fPrev) while a function
// can ask for just the group it works on. It lives with the numerical core because the pass writes
// some inputs in place, and the core depends on nothing above it.

#include <cstdint>
#include <string>

#include "base/key.h"

namespace strav {

/// Which quantity the user entered for end 2.
enum class TerminationKind : std::uint8_t { kNone, kC, kL, kX };

/// The settings file's text of a kind: "c", "l", "x"; "" for none.
const char* terminationKindLetter(TerminationKind kind);
/// The kind a text names: "c", "l" or "x"; any other text, the empty one included, is none.
TerminationKind terminationKindFromText(const std::string& text);

enum class OperatingMode : std::int16_t { kReactance = 0, kResonance = 1 };

struct StubInputs {
  // Item order in the settings file: Er h t w1 w2 n l f C2 X2 L2 kind.
  float Er = 0;        ///< relative permittivity of the substrate
  float h = 0;         ///< substrate height, mm
  float t = 0;         ///< metal thickness, um
  float w1 = 0;        ///< strip width at end 1, mm
  float w2 = 0;        ///< strip width at end 2, mm
  std::int16_t n = 0;  ///< number of uniform sections
  float l = 0;         ///< physical length of the strip, mm
  float f = 0;         ///< frequency, MHz (the trial frequency while a search runs)
  float C2 = 0;        ///< termination at end 2 as a capacitance, pF
  float X2 = 0;        ///< termination at end 2 as a reactance, ohm
  float L2 = 0;        ///< termination at end 2 as an inductance, nH
  TerminationKind terminationKind = TerminationKind::kNone;
  /// The kind's text as the settings file held it, written back as it was while no kind is
  /// chosen (a file may hold any text there).
  std::string terminationKindRead;
};

/// The kind's text as the settings file and the state's JSON show it.
std::string terminationKindText(const StubInputs& inputs);
/// The kind a text names, the text itself kept for the settings file while it names none.
void setTerminationKindText(StubInputs& inputs, const std::string& text);

struct SessionState {
  float enteredC = 0;  ///< pF typed at the termination prompt
  float enteredL = 0;  ///< nH
  float enteredX = 0;  ///< ohm
  OperatingMode mode = OperatingMode::kReactance;
  bool fringingOn = false;  ///< the open-end extension dl is added to the strip
  float tuningStep = 1.0f;  ///< mm, the step of the arrow keys
  Key lastKey;              ///< the command loop's key from its last poll (none: nothing typed)
  std::int16_t enteredN = 0;  ///< the count typed at the n prompt
};

struct PassResults {
  float C1 = 0;  ///< pF
  float L1 = 0;  ///< nH
  float X1 = 0;  ///< ohm
  float Zo = 0;  ///< ohm
  float eeff = 0;
  float vf = 0;
  float dl = 0;  ///< open-end extension at w2, mm
  float Cf = 0;  ///< open-end fringing capacitance at w2, pF
  float lOverLambda = 0;
};

struct SearchMemory {
  float fSaved = 0;  ///< the user's f while trial frequencies stand in it
  float fPrev = 0;   ///< the secant's previous point
  float xPrev = 0;
  float fNext = 0;  ///< the next trial
};

struct StubState : StubInputs, SessionState, PassResults, SearchMemory {};

/// The eight inputs a first run and the recovery path start from.
inline void setDefaultInputs(StubInputs& s) {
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
