#include "calc/evaluation_pass.h"

#include "calc/line_walk.h"

namespace strav {
namespace {

float walkLine(StubState& s, PassObserver& observer, StripModels* models) {
  if (models != nullptr) {
    computeOpenEnd(s, *models);
  } else {
    computeOpenEnd(s);
  }
  observer.fringingComputed(s);
  const float xRun = models != nullptr ? walkSections(s, *models) : walkSections(s);
  observer.lineWalked(s, xRun);
  return xRun;
}

/// The search from the walk already done at the current f: one walk per trial. Only f changes
/// from trial to trial, so the strip's models recorded by the first walk serve every later one.
void runResonanceSearch(StubState& s, float xRun, PassObserver& observer,
                        const SearchOptions& options, StripModels* models) {
  for (int walks = 1;; ++walks) {
    observer.searchStepBegun(s);
    const SearchOutcome outcome =
        judgeTrial(s, xRun, {.first = walks == 1, .last = walks >= options.walkBound});
    if (outcome == SearchOutcome::kConverged || outcome == SearchOutcome::kAbandoned) {
      const float shown = shownTrialFrequency(s, outcome);
      endSearch(s);
      observer.searchStep(s, outcome, shown);
      return;
    }
    observer.searchStep(s, outcome, shownTrialFrequency(s, outcome));
    advanceTrial(s);
    xRun = walkLine(s, observer, models);
  }
}

}  // namespace

void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer,
                       const SearchOptions& options) {
  if (start == EvaluationStart::atTermination) {
    observer.terminationMarked(s);
    convertTermination(s);
    observer.terminationConverted(s);
  }
  if (start != EvaluationStart::atLineWalk) observer.pictureStage(s);
  if (s.mode != kResonanceMode) {
    computeReactanceResults(s, walkLine(s, observer, nullptr));
    observer.reactanceResults(s);
    return;
  }
  StripModels recorded;
  StripModels* models = options.reuseStripModels ? &recorded : nullptr;
  const float xRun = walkLine(s, observer, models);
  runResonanceSearch(s, xRun, observer, options, models);
}

void enterResonanceMode(StubState& s, PassObserver& observer, const SearchOptions& options) {
  observer.resonanceEntered(s);
  prepareResonanceSearch(s);
  runEvaluationPass(s, EvaluationStart::atLineWalk, observer, options);
}

}  // namespace strav
