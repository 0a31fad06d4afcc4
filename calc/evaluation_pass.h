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

/// The prints of a pass hang on these hooks; each has an empty default.
class PassObserver {
 public:
  virtual ~PassObserver() = default;
  /// Before the termination conversion: the marker of the kind entered.
  virtual void terminationMarked(const StubState&) {}
  /// After it: the prompt line cleared, colour 7, C2 L2 X2 shown.
  virtual void terminationConverted(const StubState&) {}
  /// The picture stage: the row below it cleared, the strip drawn.
  virtual void pictureStage(const StubState&) {}
  /// Cf is known (shown on every walk).
  virtual void fringingComputed(const StubState&) {}
  /// After every walk; f is the frequency walked, xRun the reactance end 1 sees.
  virtual void lineWalked(const StubState&, float /*xRun*/) {}
  /// Reactance mode: X1, C1, L1 (and for n = 1, Zo and l/lambda) are ready.
  virtual void reactanceResults(const StubState&) {}
  /// Entry into resonance mode, before the first trial.
  virtual void resonanceEntered(const StubState&) {}
  /// Each step of the search, before its trial is judged (the secant can fault): the heading.
  virtual void searchStepBegun(const StubState&) {}
  /// After each judged trial. kBelow/kAbove: f is still the trial just walked;
  /// kConverged/kAbandoned: f is already fSaved again. shownFrequency is the trial as shown.
  virtual void searchStep(const StubState&, SearchOutcome, float /*shownFrequency*/) {}
};

/// How a resonance search runs.
struct SearchOptions {
  int walkBound = kSearchWalkBound;
  /// Each section's line model is taken from the first walk of a search instead of evaluated
  /// again on every walk (only f changes within a search). The results are the same bits; off
  /// gives the plain walk, for comparison.
  bool reuseStripModels = true;
};

/// Runs the stages from `start` on. In resonance mode (mode == 1) it returns only when the
/// search has converged or was abandoned. A fault leaves at once, mid-pass.
void runEvaluationPass(StubState& s, EvaluationStart start, PassObserver& observer,
                       const SearchOptions& options = {});

/// Entry into resonance mode (the caller has set mode = 1): prepares the search and runs it,
/// starting from the line walk at 2 MHz.
void enterResonanceMode(StubState& s, PassObserver& observer, const SearchOptions& options = {});

}  // namespace strav
