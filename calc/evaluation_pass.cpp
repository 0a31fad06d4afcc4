#include "calc/evaluation_pass.h"

#include "calc/line_walk.h"

namespace strav {
namespace {

float walkLine(StubState& s, PassObserver& observer) {
  computeOpenEnd(s);
  observer.fringingComputed(s);
  const float xRun = walkSections(s);
  observer.lineWalked(s, xRun);
  return xRun;
}

/// The search from the walk already done at the current f: one walk per trial.
void runResonanceSearch(StubState& s, float xRun, PassObserver& observer, int walkBound) {
  for (int walks = 1;; ++walks) {
    const SearchOutcome outcome = judgeTrial(s, xRun, walks >= walkBound);
    if (outcome == SearchOutcome::kConverged || outcome == SearchOutcome::kAbandoned) {
      const float shown = shownTrialFrequency(s, outcome);
      endSearch(s);
      observer.searchStep(s, outcome, shown);
      return;
    }
    observer.searchStep(s, outcome, shownTrialFrequency(s, outcome));
    advanceTrial(s);
    xRun = walkLine(s, observer);
  }
}

}  // namespace

void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer) {
  runEvaluationPass(s, start, observer, kSearchWalkBound);
}

void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer,
                       int searchWalkBound) {
  if (start == EvaluationStart::atTermination) {
    observer.terminationMarked(s);
    convertTermination(s);
    observer.terminationConverted(s);
  }
  if (start != EvaluationStart::atLineWalk) observer.pictureStage(s);
  const float xRun = walkLine(s, observer);
  if (s.mode == kResonanceMode) {
    runResonanceSearch(s, xRun, observer, searchWalkBound);
    return;
  }
  computeReactanceResults(s, xRun);
  observer.reactanceResults(s);
}

void enterResonanceMode(StubState& s, PassObserver& observer) {
  enterResonanceMode(s, observer, kSearchWalkBound);
}

void enterResonanceMode(StubState& s, PassObserver& observer, int searchWalkBound) {
  observer.resonanceEntered(s);
  prepareResonanceSearch(s);
  runEvaluationPass(s, EvaluationStart::atLineWalk, observer, searchWalkBound);
}

}  // namespace strav
