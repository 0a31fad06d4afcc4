#include "control/field_edits.h"

#include <array>
#include <cstdint>

#include "screen/cell_prints.h"
#include "console/console.h"
#include "console/line_input.h"

namespace strav {
namespace {

namespace map = screen_map;
using C = Command;

constexpr std::array<FieldEdit, 8> kEdits{{
    {C::kEditEr, map::kPromptEr, &StubState::Er, map::kErRedisplay, WidthRule::kNone},
    {C::kEditH, map::kPromptH, &StubState::h, map::kHRedisplay, WidthRule::kNone},
    {C::kEditT, map::kPromptT, &StubState::t, map::kTRedisplay, WidthRule::kNone},
    {C::kEditW1, map::kPromptW1, &StubState::w1, map::kW1Redisplay, WidthRule::kW2FollowsW1},
    {C::kEditW2, map::kPromptW2, &StubState::w2, map::kW2Redisplay, WidthRule::kW1FollowsW2},
    {C::kEditL, map::kPromptL, &StubState::l, map::kLField, WidthRule::kNone},
    {C::kEditN, map::kPromptN, nullptr, map::kNRedisplay, WidthRule::kW2FollowsW1},
    {C::kEditF, map::kPromptF, &StubState::f, map::kFField, WidthRule::kNone},
}};

/// Reads the typed value into its field and prints the field again. The section count is taken
/// only when above 0: the typed count is kept apart, and n printed again changed or not.
std::optional<RunEnd> storeTyped(Console& console, StubState& s, const FieldEdit& edit) {
  if (edit.field == nullptr) {
    const OrEnd<std::int16_t> count = readNumberLine<std::int16_t>(console, edit.prompt);
    if (count.ended()) return count.end();
    s.enteredN = count.value();
    console.setColour(map::kTextColour);
    if (s.enteredN > 0) s.n = s.enteredN;
    printField(console, edit.reprint, s.n);
    return std::nullopt;
  }
  const OrEnd<float> typed = readNumberLine<float>(console, edit.prompt);
  if (typed.ended()) return typed.end();
  console.setColour(map::kTextColour);
  s.*edit.field = typed.value();
  printField(console, edit.reprint, typed.value());
  return std::nullopt;
}

void applyWidthRule(Console& console, StubState& s, WidthRule rule) {
  switch (rule) {
    case WidthRule::kNone:
      return;
    case WidthRule::kW2FollowsW1:
      if (s.n == 1) s.w2 = s.w1;
      console.setColour(map::kTextColour);
      printField(console, map::kW2Redisplay, s.w2);
      return;
    case WidthRule::kW1FollowsW2:
      if (s.n == 1) s.w1 = s.w2;
      printField(console, map::kW1Redisplay, s.w1);
      return;
  }
}

}  // namespace

std::span<const FieldEdit> fieldEdits() {
  return kEdits;
}

const FieldEdit* fieldEditFor(Command command) {
  for (const FieldEdit& edit : kEdits) {
    if (edit.command == command) return &edit;
  }
  return nullptr;
}

std::optional<RunEnd> runFieldEdit(Console& console, StubState& s, const FieldEdit& edit) {
  console.setColour(map::kHighlightColour);
  console.positionCursor(map::kPromptLine.row, map::kPromptLine.column);
  if (const std::optional<RunEnd> end = storeTyped(console, s, edit)) return end;
  clearCells(console, map::kFieldEditClear);
  applyWidthRule(console, s, edit.widthRule);
  return std::nullopt;
}

}  // namespace strav
