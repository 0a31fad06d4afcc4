#include "calc/resonance.h"

#include <cmath>

#include "calc/checked_arithmetic.h"

namespace strav {
namespace {

constexpr float kStartFrequency = 2.0f;                // MHz
constexpr float kStartPreviousFrequency = 1.0f;        // MHz
constexpr float kStartPreviousReactance = -100000.0f;  // ohm
constexpr float kWindowLow = -kSearchWindow;
constexpr float kWindowHigh = kSearchWindow;

}  // namespace

void prepareResonanceSearch(StubState& s) {
  s.fSaved = s.f;
  s.f = kStartFrequency;
  s.xPrev = kStartPreviousReactance;
  s.fPrev = kStartPreviousFrequency;
}

SearchOutcome judgeTrial(SearchMemory& s, float trialF, float xRun, TrialWalk walk) {
  const float x = xRun;
  if (x >= kWindowLow && x <= kWindowHigh) return SearchOutcome::kConverged;
  if (walk.last) return SearchOutcome::kAbandoned;
  if (walk.first && x == s.xPrev && trialF == s.fPrev) {
    // The last search ended on its second walk, from here: a new one at the same f with nothing
    // changed (Enter, a redraw) walks its previous point again. Its step starts from the entry's
    // point instead.
    s.fPrev = kStartPreviousFrequency;
    s.xPrev = kStartPreviousReactance;
  }
  // Two points of the same reactance (a short, an inductive end) give the secant no slope: the
  // step would divide by zero. The search ends without a resonance, and the inputs stay.
  if (x == s.xPrev) return SearchOutcome::kAbandoned;
  // fNext = f + x (f - fPrev) / (xPrev - x), evaluated as ((f - fPrev)/(xPrev - x)) x + f.
  const double f = trialF;
  s.fNext = store(quotient(f - s.fPrev, double{s.xPrev} - x) * x + f);
  s.fPrev = trialF;
  s.xPrev = x;
  return x < kWindowLow ? SearchOutcome::kBelow : SearchOutcome::kAbove;
}

float shownTrialFrequency(float f, SearchOutcome outcome) {
  return outcome == SearchOutcome::kBelow ? f : std::fabs(f);
}

}  // namespace strav
