#pragma once
// The evaluation pass with its prints on the main screen, and the redraw that ends in one.

#include "calc/evaluation_pass.h"
#include "calc/stub_state.h"
#include "console/console.h"

namespace strav {

/// Runs the pass from `start` on and shows its results; in resonance mode it returns once the
/// search has ended. An arithmetic fault of the pass propagates to the run's recovery path.
void evaluateStub(Console& console, StubState& state, EvaluationStart start);

/// The entry into resonance mode after the caller has set the mode and cleared the result rows:
/// clears the Zo and l/lambda lines, saves f and runs the first search from 2 MHz.
void enterResonance(Console& console, StubState& state);

/// A fresh main screen, then a pass that begins with the termination conversion.
void redrawMainScreen(Console& console, StubState& state);

}  // namespace strav
