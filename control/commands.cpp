#include "control/commands.h"

#include <string_view>

#include "calc/single.h"
#include "screen/cell_prints.h"
#include "control/field_edits.h"
#include "control/run_services.h"
#include "console/console.h"
#include "console/frontend.h"
#include "console/line_input.h"

namespace strav {
namespace {

namespace map = screen_map;
using C = Command;
using Then = Continuation;

/// `l` moved by the tuning step; it has no bound and may become zero or negative.
void stepLength(Console& console, StubState& s, double direction) {
  s.l = store(static_cast<double>(s.l) + direction * static_cast<double>(s.tuningStep));
  printField(console, map::kLField, s.l);
}

Then toggleMode(Console& console, StubState& s) {
  if (s.mode == OperatingMode::kReactance) {
    s.mode = OperatingMode::kResonance;
    for (const map::Blanks& blanks : map::kReactanceResultClears) clearCells(console, blanks);
    return Then::kSearchStart;
  }
  s.mode = OperatingMode::kReactance;
  clearCells(console, map::kSearchLineClear);
  return Then::kConvert;
}

void toggleFringing(Console& console, StubState& s) {
  if (!s.fringingOn) {
    s.fringingOn = true;
    console.setColour(map::kHighlightColour);
    printAt(console, map::kFringingFlag, map::kFringingOnText);
    console.setColour(map::kTextColour);
  } else {
    s.fringingOn = false;
    printAt(console, map::kFringingFlag, map::kFringingOffText);
  }
}

bool endsTerminationWait(const KeyText& key) {
  return key == "c" || key == "l" || key == "x" || key == " ";
}

/// Where the value typed for a chosen kind goes, and the prompt that asks for it.
struct TerminationEntry {
  std::string_view prompt;
  float StubState::*entered;
};

TerminationEntry terminationEntry(const KeyText& kind) {
  if (kind == "c") return {map::kPromptC2, &StubState::enteredC};
  if (kind == "l") return {map::kPromptL2, &StubState::enteredL};
  return {map::kPromptX2, &StubState::enteredX};
}

}  // namespace

Continuation chooseTermination(Console& console, StubState& s) {
  console.setColour(map::kHighlightColour);
  printAt(console, map::kPromptLine, map::kPromptTerminationKind);
  // Nothing but the three kinds and the space ends this wait.
  for (s.lastKey = console.pollKey(); !endsTerminationWait(s.lastKey);
       s.lastKey = console.pollKey()) {
    if (s.lastKey.empty()) console.idle();
  }
  clearCells(console, map::kKindPromptClear);
  if (s.lastKey == " ") {
    console.setColour(map::kTextColour);
    return Then::kWait;
  }
  const StubInputs previous = s;
  s.terminationKind = terminationKindFromText(s.lastKey);
  const TerminationEntry entry = terminationEntry(s.lastKey);
  console.positionCursor(map::kPromptLine.row, map::kPromptLine.column);
  try {
    s.*entry.entered = readNumberLine<float>(console, entry.prompt);
  } catch (const ExitRequested&) {
    // The run is saved on its way out: a kind whose value was never typed would be stored with
    // the end-2 values of the old kind and give a different termination at the next start.
    s.terminationKind = previous.terminationKind;
    s.terminationKindRead = previous.terminationKindRead;
    throw;
  }
  // The conversion that follows prints rows 13 to 15 and then sets the text colour again.
  return Then::kConvert;
}

Continuation carryOut(const DispatchRow& row, Console& console, StubState& s,
                      RunServices& services) {
  if (const FieldEdit* edit = fieldEditFor(row.command)) {
    runFieldEdit(console, s, *edit);
    return row.then;
  }
  switch (row.command) {
    case C::kModeToggle:
      return toggleMode(console, s);
    case C::kTerminationChoice:
      return chooseTermination(console, s);
    case C::kHelpPages:
      services.showHelpPages(console);
      break;
    case C::kKeyLegend:
      services.showKeyLegend(console);
      break;
    case C::kLengthUp:
      stepLength(console, s, 1.0);
      break;
    case C::kLengthDown:
      stepLength(console, s, -1.0);
      break;
    case C::kStepUp:
      s.tuningStep = store(static_cast<double>(s.tuningStep) * 10.0);
      break;
    case C::kStepDown:
      s.tuningStep = store(static_cast<double>(s.tuningStep) / 10.0);
      break;
    case C::kFringingToggle:
      toggleFringing(console, s);
      break;
    case C::kBlankScreen:
      services.blankScreen(console);
      break;
    default:  // the exit, the recompute and the redraw only continue
      break;
  }
  return row.then;
}

}  // namespace strav
