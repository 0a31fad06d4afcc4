#pragma once
// The evaluation pass: the termination at end 2, the strip picture, the walk from end 2 to end 1
// and the results, in reactance mode X1 with its equivalents, in resonance mode the secant search
// for the frequency of zero reactance. The numbers are computed here; everything shown hangs on
// the hooks of a PassObserver, called in the order the screen must print.

#include "calc/resonance.h"
#include "calc/stub_state.h"

namespace strav {

/// Where a pass begins: all stages, from the strip picture on, or from the line walk on.
enum class EvaluationStart { atTermination, atPicture, atLineWalk };

/// What happened in a pass, stage by stage; the screen's prints and the batch command's records
/// hang on these hooks. Each has an empty default.
class PassObserver {
 public:
  virtual ~PassObserver() = default;
  /// The termination is about to be converted (its kind is settled).
  virtual void terminationConverting(const StubState&) {}
  /// C2, L2 and X2 are converted at f.
  virtual void terminationConverted(const StubState&) {}
  /// The strip's inputs are settled for this pass: its walks are about to begin.
  virtual void stripSettled(const StubState&) {}
  /// The open end at w2 is computed (dl, Cf), before every walk.
  virtual void openEndComputed(const StubState&) {}
  /// After every walk; f is the frequency walked, xRun the reactance end 1 sees.
  virtual void lineWalked(const StubState&, float /*xRun*/) {}
  /// Reactance mode: X1, C1, L1 (and for n = 1, Zo and l/lambda) are computed.
  virtual void reactanceComputed(const StubState&) {}
  /// A search begins, before its first trial.
  virtual void searchStarting(const StubState&) {}
  /// A trial has been walked and is about to be judged (the secant can fault).
  virtual void trialWalked(const StubState&) {}
  /// A trial is judged. kBelow/kAbove: f is still the trial just walked; kConverged/kAbandoned:
  /// f is already fSaved again. shownFrequency is the trial as the search shows it.
  virtual void trialJudged(const StubState&, SearchOutcome, float /*shownFrequency*/) {}
};

/// How a resonance search runs.
struct SearchOptions {
  int walkBound = kSearchWalkBound;
  /// Each section's line model is taken from the first walk of a search instead of evaluated
  /// again on every walk (only f changes within a search). The results are the same bits; off
  /// gives the plain walk, for comparison.
  bool reuseStripModels = true;
};

/// Runs the stages from `start` on. In resonance mode it returns only when the
/// search has converged or was abandoned. A fault leaves at once, mid-pass.
void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer,
                       const SearchOptions& options = {});

/// Entry into resonance mode (the caller has set the mode): prepares the search and runs it,
/// starting from the line walk at 2 MHz.
void enterResonanceMode(StubState& s, PassObserver& observer, const SearchOptions& options = {});

}  // namespace strav
