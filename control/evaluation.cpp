#include "control/evaluation.h"

#include "screen/pass_prints.h"
#include "screen/main_screen.h"

namespace strav {

void evaluateStub(Console& console, StubState& state, EvaluationStart start) {
  PassPrints prints(console);
  runEvaluationPass(state, start, prints);
}

void enterResonance(Console& console, StubState& state) {
  PassPrints prints(console);
  enterResonanceMode(state, prints);
}

void redrawMainScreen(Console& console, StubState& state) {
  drawMainScreen(console, state);
  evaluateStub(console, state, EvaluationStart::atTermination);
}

}  // namespace strav
