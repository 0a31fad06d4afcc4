#pragma once
// The series-resonance search: the secant method on X1(f), one line walk per trial frequency,
// until the reactance at end 1 lies within +-0.01 ohm.

#include "calc/stub_state.h"

namespace strav {

/// How one trial frequency was judged.
enum class SearchOutcome {
  kBelow,      ///< X < -0.01: a secant step to a new trial frequency
  kAbove,      ///< X > 0.01: the same, the frequency shown without its sign
  kConverged,  ///< -0.01 <= X <= 0.01, both ends included
  kAbandoned,  ///< no resonance: the secant has no slope, or the walk bound was reached
};

/// Where a walk stands in its search.
struct TrialWalk {
  bool first = false;  ///< the first walk of the search
  bool last = false;   ///< the walk bound is reached: a step would be one walk too many
};

/// The search ends where |X1| <= this, in ohm, both ends included.
inline constexpr float kSearchWindow = 0.01f;

/// Walks one search may take before it gives up; the secant can oscillate or run away for a
/// termination that is neither open nor capacitive, and nothing else would stop it.
constexpr int kSearchWalkBound = 1000;

/// Sets up a fresh search: fSaved = f, the first trial at 2 MHz, the previous point
/// (1 MHz, -100000 ohm).
void prepareResonanceSearch(StubState& s);

/// Judges the walk at the trial frequency f that delivered xRun. On kBelow and kAbove it has
/// computed fNext by the secant through (fPrev, xPrev) and (f, xRun) and moved the previous point
/// to (f, xRun); f itself is left for the caller to advance (`advanceTrial`). On kConverged it
/// leaves f as is. The last walk turns a step into kAbandoned, and so does a secant without slope
/// (xPrev == xRun), which would divide by zero. The first walk of a search that stands on its
/// previous point itself (f == fPrev as well) starts the secant again from the entry's point.
[[nodiscard]] SearchOutcome judgeTrial(SearchMemory& search, float f, float xRun, TrialWalk walk);

/// The trial frequency as the search shows it: with its sign below the window, else without.
[[nodiscard]] float shownTrialFrequency(float f, SearchOutcome outcome);

/// f = fNext: the next trial.
inline void advanceTrial(StubState& s) {
  s.f = s.fNext;
}

/// f = fSaved: the search is over, the user's frequency is back.
inline void endSearch(StubState& s) {
  s.f = s.fSaved;
}

}  // namespace strav
