#pragma once
// The numbers of one evaluation pass, stage by stage: the termination at end 2, the open end at
// width w2, the walk of the n sections from end 2 to end 1, and the reactance results at end 1.
// Prints and the order of the stages belong to the pass (calc/evaluation_pass.h).

#include "calc/stub_state.h"

namespace strav {

/// C2, L2 and X2 from the value entered for the termination kind ("c", "l" or "x"), with the
/// signed convention applied (X < 0 capacitive). Any other kind leaves all three as they are.
void convertTermination(StubState& s);

/// Zo, eeff and vf at width w2, then the open-end extension dl (mm) and the fringing
/// capacitance Cf (pF) of end 2.
void computeOpenEnd(StubState& s);

/// Walks the n sections from end 2 (width w2) to end 1 (width w1), starting from the pure
/// reactance X2, and returns xRun, the reactance end 1 sees. Zo, eeff and vf are left as those of
/// the last section walked. n = 0 is a division by zero; a negative n walks nothing.
float walkSections(StubState& s);

/// X1 = xRun with its equivalents C1 (positive when capacitive) and L1, and for a one-section
/// strip its electrical length l/lambda.
void computeReactanceResults(StubState& s, float xRun);

}  // namespace strav
