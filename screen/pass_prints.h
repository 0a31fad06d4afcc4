#pragma once
// The prints of the evaluation pass and of the resonance search on the main screen: the calculation
// calls these hooks at each point where the screen shows something, in the order it shows it.

#include "calc/evaluation_pass.h"
#include "console/console.h"
#include "screen/screen_map.h"

namespace strav {

/// Values whose absolute value lies above this show the field's star text instead of a number.
inline constexpr double kLargestShownValue = 600000.0;

/// The value rule: `value` in the field's template, or its star text when the value is too large.
void printByValueRule(Console& console, const screen_map::FieldPrint& field, float value);

class PassPrints : public PassObserver {
 public:
  explicit PassPrints(Console& console) : console_(console) {}

  void terminationConverting(const StubState& state) override;
  void terminationConverted(const StubState& state) override;
  void stripSettled(const StubState& state) override;
  void openEndComputed(const StubState& state) override;
  void reactanceComputed(const StubState& state) override;
  void searchStarting(const StubState& state) override;
  void trialWalked(const StubState& state) override;
  void trialJudged(const StubState& state, SearchOutcome outcome, float shownFrequency) override;

 private:
  Console& console_;
};

}  // namespace strav
