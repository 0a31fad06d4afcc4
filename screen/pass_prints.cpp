#include "screen/pass_prints.h"

#include <cmath>

#include "screen/cell_prints.h"
#include "screen/strip_picture.h"

namespace strav {

namespace map = screen_map;

namespace {

void printSearchLine(Console& console, const map::FieldPrint& line, float frequency) {
  console.setColour(map::kTextColour);
  printField(console, line, frequency);
}

}  // namespace

void printByValueRule(Console& console, const map::FieldPrint& field, float value) {
  if (std::fabs(static_cast<double>(value)) > kLargestShownValue) {
    printAt(console, field.row, field.column, field.starText);
  } else {
    printField(console, field, value);
  }
}

void PassPrints::terminationConverting(const StubState& state) {
  // Printed in the colour in force: right after the termination prompt that is still its colour.
  const TerminationKind kind = state.terminationKind;
  if (kind == TerminationKind::kNone) return;
  const auto marker = [&](bool entered) { return entered ? map::kMarkerText : map::kNoMarkerText; };
  printAt(console_, map::kMarkerRowC, map::kMarkerColumn, marker(kind == TerminationKind::kC));
  printAt(console_, map::kMarkerRowL, map::kMarkerColumn, marker(kind == TerminationKind::kL));
  printAt(console_, map::kMarkerRowX, map::kMarkerColumn, marker(kind == TerminationKind::kX));
}

void PassPrints::terminationConverted(const StubState& state) {
  clearCells(console_, map::kConversionPromptClear);
  console_.setColour(map::kTextColour);
  printByValueRule(console_, map::kC2Field, state.C2);
  printByValueRule(console_, map::kL2Field, state.L2);
  printByValueRule(console_, map::kX2Field, state.X2);
}

void PassPrints::stripSettled(const StubState& state) {
  clearCells(console_, map::kPictureRowClear);
  drawStripPicture(console_, state.w1, state.w2, state.n, state.l);
}

void PassPrints::openEndComputed(const StubState& state) {
  printField(console_, map::kCfField, state.Cf);
}

void PassPrints::reactanceComputed(const StubState& state) {
  printField(console_, map::kReactanceHeading, state.f);
  printByValueRule(console_, map::kC1Field, state.C1);
  printByValueRule(console_, map::kL1Field, state.L1);
  printByValueRule(console_, map::kX1Field, state.X1);
  // Zo and the electrical length describe one uniform line; a tapered strip has neither.
  clearCells(console_, map::kZoClear);
  if (state.n == 1) printField(console_, map::kZoField, state.Zo);
  clearCells(console_, map::kLOverLambdaClear);
  if (state.n == 1) printField(console_, map::kLOverLambdaField, state.lOverLambda);
}

void PassPrints::searchStarting(const StubState&) {
  for (const map::Blanks& blanks : map::kResonanceEntryClears) clearCells(console_, blanks);
}

void PassPrints::trialWalked(const StubState&) {
  const map::TextPrint& heading = map::kResonanceHeading;
  printAt(console_, heading.row, heading.column, heading.text);
}

void PassPrints::trialJudged(const StubState&, SearchOutcome outcome, float shownFrequency) {
  switch (outcome) {
    case SearchOutcome::kBelow:
    case SearchOutcome::kAbove:
      printSearchLine(console_, map::kSearchLine, shownFrequency);
      break;
    case SearchOutcome::kConverged:
      printSearchLine(console_, map::kConvergedLine, shownFrequency);
      for (const map::Blanks& blanks : map::kConvergedClears) clearCells(console_, blanks);
      break;
    case SearchOutcome::kAbandoned: {
      console_.setColour(map::kTextColour);
      const map::TextPrint& line = map::kNoResonanceLine;
      printAt(console_, line.row, line.column, line.text);
      break;
    }
  }
}

}  // namespace strav
