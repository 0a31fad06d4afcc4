#include "control/dispatch_table.h"

#include <array>

namespace strav {
namespace {

using enum KeyTest;
using C = Command;
using Then = Continuation;

constexpr Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

constexpr std::array<DispatchRow, 21> kRows{{
    {1, kLastCharacter, scan::kF7, {}, {}, C::kExit, Then::kExit},
    {2, kLastCharacter, scan::kF1, {}, {}, C::kHelpPages, Then::kRedraw},
    {3, kLastCharacter, scan::kF2, {}, {}, C::kKeyLegend, Then::kWait},
    // Tab enters resonance mode (search start) or leaves it (convert); the handler chooses.
    {4, kLastCharacter, code::kTab, {}, {}, C::kModeToggle, Then::kConvert},
    {5, kLastCharacter, code::kEnter, {}, {}, C::kRecompute, Then::kRecompute},
    {6, kLastCharacter, scan::kRight, {}, {}, C::kLengthUp, Then::kRecompute},
    {7, kLastCharacter, scan::kLeft, {}, {}, C::kLengthDown, Then::kRecompute},
    {8, kLastCharacter, scan::kUp, {}, {}, C::kStepUp, Then::kWait},
    {9, kLastCharacter, scan::kDown, {}, {}, C::kStepDown, Then::kWait},
    {10, kLastCharacter, scan::kDelete, {}, {}, C::kRedraw, Then::kRedraw},
    {11, kWholeText, -1, ch('e'), ch('E'), C::kEditEr, Then::kRecompute},
    {12, kWholeText, -1, ch('h'), {}, C::kEditH, Then::kRecompute},
    {13, kWholeText, -1, ch('t'), {}, C::kEditT, Then::kRecompute},
    {14, kWholeText, -1, ch('1'), {}, C::kEditW1, Then::kRecompute},
    {15, kWholeText, -1, ch('2'), {}, C::kEditW2, Then::kRecompute},
    {16, kWholeText, -1, ch('l'), {}, C::kEditL, Then::kRecompute},
    {17, kWholeText, -1, ch('n'), {}, C::kEditN, Then::kRecompute},
    // The termination's reactance depends on f: an f edit converts it again.
    {18, kWholeText, -1, ch('f'), {}, C::kEditF, Then::kConvert},
    // The termination choice converts, or waits when the space cancels it; the handler chooses.
    {19, kWholeText, -1, ch('o'), {}, C::kTerminationChoice, Then::kConvert},
    {20, kWholeText, -1, ch('c'), {}, C::kFringingToggle, Then::kRecompute},
    // Ctrl+U, the section sign of code page 437, and Alt+Y all end in character 21.
    {21, kLastCharacter, code::kCtrlU, {}, {}, C::kBlankScreen, Then::kRedraw},
}};

bool matches(const DispatchRow& row, const Key& key) {
  if (key.isNone()) return false;
  if (row.test == kLastCharacter) return key.lastCode() == row.code;
  return key == row.key || (!row.alsoKey.isNone() && key == row.alsoKey);
}

}  // namespace

std::span<const DispatchRow> dispatchTable() {
  return kRows;
}

const DispatchRow* matchingRow(const Key& key) {
  for (const DispatchRow& row : kRows) {
    if (matches(row, key)) return &row;
  }
  return nullptr;
}

std::optional<Command> commandForKey(const Key& key) {
  const DispatchRow* row = matchingRow(key);
  if (row == nullptr) return std::nullopt;
  return row->command;
}

std::string_view commandName(Command command) {
  switch (command) {
    case C::kExit:
      return "exit";
    case C::kHelpPages:
      return "help pages";
    case C::kKeyLegend:
      return "key legend";
    case C::kModeToggle:
      return "mode toggle";
    case C::kRecompute:
      return "recompute";
    case C::kLengthUp:
      return "length up";
    case C::kLengthDown:
      return "length down";
    case C::kStepUp:
      return "step up";
    case C::kStepDown:
      return "step down";
    case C::kRedraw:
      return "redraw";
    case C::kEditEr:
      return "edit Er";
    case C::kEditH:
      return "edit h";
    case C::kEditT:
      return "edit t";
    case C::kEditW1:
      return "edit w1";
    case C::kEditW2:
      return "edit w2";
    case C::kEditL:
      return "edit l";
    case C::kEditN:
      return "edit n";
    case C::kEditF:
      return "edit f";
    case C::kTerminationChoice:
      return "termination choice";
    case C::kFringingToggle:
      return "fringing toggle";
    case C::kBlankScreen:
      return "blank screen";
  }
  return "?";
}

}  // namespace strav
