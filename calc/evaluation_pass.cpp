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
  observer.openEndComputed(s);
  const float xRun = models != nullptr ? walkSections(s, *models) : walkSections(s);
  observer.lineWalked(s, xRun);
  return xRun;
}

/// The search from the walk already done at the current f: one walk per trial. Only f changes
/// from trial to trial, so the strip's models recorded by the first walk serve every later one.
void runResonanceSearch(StubState& s, float xRun, PassObserver& observer,
                        const SearchOptions& options, StripModels* models) {
  for (int walks = 1;; ++walks) {
    observer.trialWalked(s);
    const SearchOutcome outcome =
        judgeTrial(s, s.f, xRun, {.first = walks == 1, .last = walks >= options.walkBound});
    if (outcome == SearchOutcome::kConverged || outcome == SearchOutcome::kAbandoned) {
      const float shown = shownTrialFrequency(s.f, outcome);
      endSearch(s);
      observer.trialJudged(s, outcome, shown);
      return;
    }
    observer.trialJudged(s, outcome, shownTrialFrequency(s.f, outcome));
    advanceTrial(s);
    xRun = walkLine(s, observer, models);
  }
}

}  // namespace

void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer,
                       const SearchOptions& options) {
  if (start == EvaluationStart::atTermination) {
    observer.terminationConverting(s);
    convertTermination(s);
    observer.terminationConverted(s);
  }
  if (start != EvaluationStart::atLineWalk) observer.stripSettled(s);
  if (s.mode != OperatingMode::kResonance) {
    computeReactanceResults(s, walkLine(s, observer, nullptr));
    observer.reactanceComputed(s);
    return;
  }
  StripModels recorded;
  StripModels* models = options.reuseStripModels ? &recorded : nullptr;
  const float xRun = walkLine(s, observer, models);
  runResonanceSearch(s, xRun, observer, options, models);
}

void enterResonanceMode(StubState& s, PassObserver& observer, const SearchOptions& options) {
  observer.searchStarting(s);
  prepareResonanceSearch(s);
  runEvaluationPass(s, EvaluationStart::atLineWalk, observer, options);
}

}  // namespace strav
