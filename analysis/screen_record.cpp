#include "analysis/screen_record.h"

#include "analysis/h75_stub_engine.h"
#include "base/fault.h"
#include "calc/evaluation_pass.h"

namespace strav {
namespace {

/// Records what the resonance search did, walk by walk.
class SearchRecorder : public PassObserver {
 public:
  explicit SearchRecorder(ScreenRecordRun& run) : run_(run) {}
  void searchStarting(const StubState&) override {
    run_.searched = true;
    run_.trials.reserve(kSearchWalkBound);
  }
  void lineWalked(const StubState& s, float xRun) override {
    if (run_.searched) run_.trials.emplace_back(s.f, xRun);
  }
  void trialJudged(const StubState&, SearchOutcome outcome, float shownFrequency) override {
    if (outcome == SearchOutcome::kConverged) run_.fres = shownFrequency;
  }

 private:
  ScreenRecordRun& run_;
};

}  // namespace

Outcome<ScreenRecordRun> runScreenRecord(const StubSpec& spec, bool resonance) {
  ScreenRecordRun run;
  run.record = screenRecordOf(spec);
  SearchRecorder recorder(run);
  try {
    runEvaluationPass(run.record, EvaluationStart::atTermination, recorder);
    if (resonance) {
      run.record.mode = OperatingMode::kResonance;
      enterResonanceMode(run.record, recorder);
    }
  } catch (const Fault& fault) {
    return Failure{fault.what(), true};
  }
  // The bound ends the search on its last walk; before it only a secant without slope can.
  run.walkBoundReached =
      run.searched && !run.fres && run.trials.size() >= static_cast<std::size_t>(kSearchWalkBound);
  return run;
}

}  // namespace strav
