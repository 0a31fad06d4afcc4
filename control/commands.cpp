#include "control/commands.h"

#include <string_view>

#include "calc/checked_arithmetic.h"
#include "screen/cell_prints.h"
#include "control/field_edits.h"
#include "console/console.h"
#include "console/line_input.h"
#include "screen/help_pages.h"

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

bool endsTerminationWait(const Key& key) {
  return key.is('c') || key.is('l') || key.is('x') || key.is(' ');
}

/// Where the value typed for a chosen kind goes, and the prompt that asks for it.
struct TerminationEntry {
  std::string_view prompt;
  float StubState::*entered;
};

TerminationEntry terminationEntry(const Key& kind) {
  if (kind.is('c')) return {map::kPromptC2, &StubState::enteredC};
  if (kind.is('l')) return {map::kPromptL2, &StubState::enteredL};
  return {map::kPromptX2, &StubState::enteredX};
}

/// The kind that one of the three kind keys chooses.
TerminationKind kindOfKey(const Key& key) {
  if (key.is('c')) return TerminationKind::kC;
  if (key.is('l')) return TerminationKind::kL;
  return TerminationKind::kX;
}

}  // namespace

OrEnd<Continuation> chooseTermination(Console& console, StubState& s) {
  console.setColour(map::kHighlightColour);
  printAt(console, map::kPromptLine, map::kPromptTerminationKind);
  // Nothing but the three kinds and the space ends this wait.
  do {
    const OrEnd<Key> key = console.nextKey();
    if (key.ended()) {
      s.lastKey = Key();  // the empty poll before the wait that ended the run
      return key.end();
    }
    s.lastKey = key.value();
  } while (!endsTerminationWait(s.lastKey));
  clearCells(console, map::kKindPromptClear);
  if (s.lastKey.is(' ')) {
    console.setColour(map::kTextColour);
    return Then::kWait;
  }
  const TerminationKind previousKind = s.terminationKind;
  const std::string previousKindRead = s.terminationKindRead;
  s.terminationKind = kindOfKey(s.lastKey);
  const TerminationEntry entry = terminationEntry(s.lastKey);
  console.positionCursor(map::kPromptLine.row, map::kPromptLine.column);
  const OrEnd<float> typed = readNumberLine<float>(console, entry.prompt);
  if (typed.ended()) {
    // The run is saved on its way out after a close or a stop signal: a kind whose value was
    // never typed would be stored with the end-2 values of the old kind and give a different
    // termination at the next start.
    if (typed.end() == RunEnd::kCloseRequested || typed.end() == RunEnd::kStopSignalled) {
      s.terminationKind = previousKind;
      s.terminationKindRead = previousKindRead;
    }
    return typed.end();
  }
  s.*entry.entered = typed.value();
  // The conversion that follows prints rows 13 to 15 and then sets the text colour again.
  return Then::kConvert;
}

OrEnd<Continuation> carryOut(const DispatchRow& row, Console& console, StubState& s) {
  if (const FieldEdit* edit = fieldEditFor(row.command)) {
    if (const std::optional<RunEnd> end = runFieldEdit(console, s, *edit)) return *end;
    return row.then;
  }
  switch (row.command) {
    case C::kModeToggle:
      return toggleMode(console, s);
    case C::kTerminationChoice:
      return chooseTermination(console, s);
    case C::kHelpPages:
      if (const std::optional<RunEnd> end = showHelpPages(console)) return *end;
      break;
    case C::kKeyLegend:
      showKeyLegend(console);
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
      if (const std::optional<RunEnd> end = blankScreen(console)) return *end;
      break;
    default:  // the exit, the recompute and the redraw only continue
      break;
  }
  return row.then;
}

}  // namespace strav
