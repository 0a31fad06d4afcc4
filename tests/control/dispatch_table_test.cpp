#include "control/dispatch_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/console/test_keys.h"

namespace strav {
namespace {

using C = Command;

std::string describe(const Key& key) {
  std::string out;
  for (unsigned char c : key.text()) out += (out.empty() ? "" : " ") + std::to_string(c);
  return "key text [" + out + "]";
}

std::string describe(std::optional<Command> command) {
  return command ? std::string(commandName(*command)) : "nothing";
}

// What each ordinary key asks for; every character not listed does nothing.
const std::map<int, Command> kCharacterCommands = {
    {'A', C::kExit},           {';', C::kHelpPages},
    {'<', C::kKeyLegend},      {9, C::kModeToggle},
    {13, C::kRecompute},       {'M', C::kLengthUp},
    {'K', C::kLengthDown},     {'H', C::kStepUp},
    {'P', C::kStepDown},       {'S', C::kRedraw},
    {'e', C::kEditEr},         {'E', C::kEditEr},
    {'h', C::kEditH},          {'t', C::kEditT},
    {'1', C::kEditW1},         {'2', C::kEditW2},
    {'l', C::kEditL},          {'n', C::kEditN},
    {'f', C::kEditF},          {'o', C::kTerminationChoice},
    {'c', C::kFringingToggle}, {21, C::kBlankScreen},
};

// What each extended key (character 0 and a scan code) asks for; all others do nothing.
const std::map<int, Command> kExtendedCommands = {
    {65, C::kExit},      {59, C::kHelpPages}, {60, C::kKeyLegend},   {9, C::kModeToggle},
    {13, C::kRecompute}, {77, C::kLengthUp},  {75, C::kLengthDown},  {72, C::kStepUp},
    {80, C::kStepDown},  {83, C::kRedraw},    {21, C::kBlankScreen},
};

std::optional<Command> expected(const std::map<int, Command>& table, int code) {
  auto it = table.find(code);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

TEST(DispatchTable, EveryOrdinaryKey) {
  for (int code = 0; code < 256; ++code) {
    const Key key = Key::character(static_cast<std::uint8_t>(code));
    EXPECT_EQ(commandForKey(key), expected(kCharacterCommands, code))
        << describe(key) << " gives " << describe(commandForKey(key)) << ", expected "
        << describe(expected(kCharacterCommands, code));
  }
}

TEST(DispatchTable, EveryExtendedKey) {
  // Whole-text rows never match an extended key: "\0e" is not "e".
  for (int code = 0; code < 256; ++code) {
    const Key key = Key::extended(static_cast<std::uint8_t>(code));
    EXPECT_EQ(commandForKey(key), expected(kExtendedCommands, code))
        << describe(key) << " gives " << describe(commandForKey(key)) << ", expected "
        << describe(expected(kExtendedCommands, code));
  }
}

TEST(DispatchTable, NamedKeys) {
  struct Case {
    Key key;
    std::optional<Command> command;
  };
  const Case cases[] = {
      {Key::extended(scan::kF7), C::kExit},
      {keyOf('A'), C::kExit},
      {keyOf('a'), std::nullopt},
      {Key::extended(scan::kF1), C::kHelpPages},
      {Key::extended(scan::kF2), C::kKeyLegend},
      {Key::character(code::kTab), C::kModeToggle},
      {Key::character(code::kEnter), C::kRecompute},
      {Key::extended(scan::kRight), C::kLengthUp},
      {Key::extended(scan::kLeft), C::kLengthDown},
      {Key::extended(scan::kUp), C::kStepUp},
      {Key::extended(scan::kDown), C::kStepDown},
      {Key::extended(scan::kDelete), C::kRedraw},
      {Key::extended(scan::kPageDown), std::nullopt},
      {Key::character(code::kCtrlU), C::kBlankScreen},
      {Key::extended(scan::altLetter('y')), C::kBlankScreen},
      {Key::character(code::kEscape), std::nullopt},
      {keyOf(' '), std::nullopt},
      {Key(), std::nullopt},
      // Upper-case letters other than E and the extended-key twins do nothing.
      {keyOf('T'), std::nullopt},
      {keyOf('L'), std::nullopt},
      {keyOf('N'), std::nullopt},
      {keyOf('F'), std::nullopt},
      {keyOf('O'), std::nullopt},
      {keyOf('C'), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandForKey(c.key), c.command)
        << describe(c.key) << " gives " << describe(commandForKey(c.key)) << ", expected "
        << describe(c.command);
  }
}

TEST(DispatchTable, RowsInOrderWithTheirContinuations) {
  const auto rows = dispatchTable();
  ASSERT_EQ(rows.size(), 21u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].order, static_cast<int>(i + 1));
  using T = Continuation;
  const std::map<Command, Continuation> then = {
      {C::kExit, T::kExit},
      {C::kHelpPages, T::kRedraw},
      {C::kKeyLegend, T::kWait},
      {C::kModeToggle, T::kConvert},
      {C::kRecompute, T::kRecompute},
      {C::kLengthUp, T::kRecompute},
      {C::kLengthDown, T::kRecompute},
      {C::kStepUp, T::kWait},
      {C::kStepDown, T::kWait},
      {C::kRedraw, T::kRedraw},
      {C::kEditEr, T::kRecompute},
      {C::kEditH, T::kRecompute},
      {C::kEditT, T::kRecompute},
      {C::kEditW1, T::kRecompute},
      {C::kEditW2, T::kRecompute},
      {C::kEditL, T::kRecompute},
      {C::kEditN, T::kRecompute},
      {C::kEditF, T::kConvert},
      {C::kTerminationChoice, T::kConvert},
      {C::kFringingToggle, T::kRecompute},
      {C::kBlankScreen, T::kRedraw},
  };
  for (const DispatchRow& row : rows) {
    EXPECT_EQ(row.then, then.at(row.command)) << "row " << row.order;
  }
}

}  // namespace
}  // namespace strav
