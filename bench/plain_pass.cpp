// The yardstick of a batch pass: the pass of `strav calc --C 0 --fringing` (n = 8) computed by a
// program that links only the numerical core, its results printed as one JSON object.

#include <cstdio>

#include "calc/evaluation_pass.h"
#include "calc/stub_state.h"

int main() {
  strav::StubState s;
  strav::setDefaultInputs(s);
  s.tuningStep = 1.0f;
  s.terminationKind = strav::TerminationKind::kC;
  s.enteredC = 0;
  s.fringingOn = true;
  strav::PassObserver quiet;
  strav::runEvaluationPass(s, strav::EvaluationStart::atTermination, quiet);
  std::printf(
      "{\"Er\": %.9g, \"h\": %.9g, \"t\": %.9g, \"w1\": %.9g, \"w2\": %.9g, \"n\": %d, \"l\": %.9g, "
      "\"f\": %.9g, \"C2\": %.9g, \"X2\": %.9g, \"L2\": %.9g, \"C1\": %.9g, \"L1\": %.9g, "
      "\"X1\": %.9g, \"Zo\": %.9g, \"eeff\": %.9g, \"vf\": %.9g, \"dl\": %.9g, \"Cf\": %.9g}\n",
      double{s.Er}, double{s.h}, double{s.t}, double{s.w1}, double{s.w2}, int{s.n}, double{s.l},
      double{s.f}, double{s.C2}, double{s.X2}, double{s.L2}, double{s.C1}, double{s.L1},
      double{s.X1}, double{s.Zo}, double{s.eeff}, double{s.vf}, double{s.dl}, double{s.Cf});
  return 0;
}
