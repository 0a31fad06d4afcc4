#include "control/command_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "memory_settings.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

using Thens = std::vector<Continuation>;
using Then = Continuation;

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDefaultInputs(s);
    console.setScreenMode();
    console.setTextWindow(1, 28);
    console.setColour(7);
  }

  /// Types the keys and carries out their commands until the exit command (true) or a wait for a
  /// key when none is left (false). The continuations are noted in `thens`, not run: this is the
  /// loop's half that decides where the system goes on.
  bool run(const std::vector<Key>& keys) {
    for (const Key& key : keys) frontend.type(key);
    for (;;) {
      const OrEnd<Continuation> then = nextCommand(console, s, memory);
      if (then.ended()) {
        EXPECT_EQ(then.end(), RunEnd::kInputEnded);
        return false;
      }
      thens.push_back(then.value());
      if (then == Continuation::kExit) return true;
    }
  }

  static std::vector<Key> line(const std::string& text) { return lineKeys(text); }

  void fill(int row, int column, int count, char c = 'X') {
    console.positionCursor(row, column);
    console.printText(std::string(static_cast<std::size_t>(count), c));
  }

  std::string promptLine(int count = 22) { return cellText(console, 3, 26, count); }

  HeadlessFrontend frontend;
  Console console{frontend};
  StubState s;
  CommandMemory memory;
  Thens thens;
};

TEST_F(CommandLoopTest, EveryKeyOfTheTableAndTheKeysThatDoNothing) {
  struct Case {
    const char* name;
    Key key;
    bool exits;
    Thens thens;
    float l = 10.0f;
    float tuningStep = 1.0f;
    OperatingMode mode = OperatingMode::kReactance;
  };
  const Case cases[] = {
      {"F7", Key::extended(scan::kF7), true, {Then::kExit}},
      {"A", keyOf('A'), true, {Then::kExit}},
      {"F1", Key::extended(scan::kF1), false, {Then::kRedraw}},
      {";", keyOf(';'), false, {Then::kRedraw}},
      {"F2", Key::extended(scan::kF2), false, {Then::kWait}},
      {"<", keyOf('<'), false, {Then::kWait}},
      {"Tab",
       Key::character(code::kTab),
       false,
       {Then::kSearchStart},
       10.0f,
       1.0f,
       OperatingMode::kResonance},
      {"Enter / Ctrl+M", Key::character(code::kEnter), false, {Then::kRecompute}},
      {"Right", Key::extended(scan::kRight), false, {Then::kRecompute}, 11.0f},
      {"M", keyOf('M'), false, {Then::kRecompute}, 11.0f},
      {"Left", Key::extended(scan::kLeft), false, {Then::kRecompute}, 9.0f},
      {"K", keyOf('K'), false, {Then::kRecompute}, 9.0f},
      {"Up", Key::extended(scan::kUp), false, {Then::kWait}, 10.0f, 10.0f},
      {"H", keyOf('H'), false, {Then::kWait}, 10.0f, 10.0f},
      {"Down", Key::extended(scan::kDown), false, {Then::kWait}, 10.0f, 0.1f},
      {"P", keyOf('P'), false, {Then::kWait}, 10.0f, 0.1f},
      {"Del", Key::extended(scan::kDelete), false, {Then::kRedraw}},
      {"S", keyOf('S'), false, {Then::kRedraw}},
      {"Ctrl+U / section sign", Key::character(code::kCtrlU), false, {Then::kRedraw}},
      {"Alt+Y", Key::extended(scan::altLetter('y')), false, {Then::kRedraw}},
      {"T", keyOf('T'), false, {}},
      {"L", keyOf('L'), false, {}},
      {"N", keyOf('N'), false, {}},
      {"F", keyOf('F'), false, {}},
      {"O", keyOf('O'), false, {}},
      {"C", keyOf('C'), false, {}},
      {"a", keyOf('a'), false, {}},
      {"Esc", Key::character(code::kEscape), false, {}},
      {"Page Down", Key::extended(scan::kPageDown), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDefaultInputs(s);
    s.tuningStep = 1.0f;
    s.mode = OperatingMode::kReactance;
    thens.clear();
    // The help pages are left with Esc, the blanked screen with any key (which the loop then
    // reads: Esc does nothing there).
    EXPECT_EQ(run({c.key, Key::character(code::kEscape)}), c.exits);
    EXPECT_EQ(thens, c.thens);
    EXPECT_EQ(s.l, c.l);
    EXPECT_EQ(s.tuningStep, c.tuningStep);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.lastKey, c.exits ? c.key : Key());
  }
}

TEST_F(CommandLoopTest, NoKeyWaitsAndTheExitLeavesLaterKeysQueued) {
  EXPECT_FALSE(run({}));
  EXPECT_TRUE(thens.empty());
  EXPECT_TRUE(run({keyOf('H'), keyOf('A'), keyOf('H')}));
  EXPECT_EQ(s.tuningStep, 10.0f);  // the second "H" waits for the next loop
  EXPECT_FALSE(run({}));
  EXPECT_EQ(s.tuningStep, 100.0f);
}

TEST_F(CommandLoopTest, EachEditShowsItsPromptInThePromptColour) {
  const std::pair<Key, std::string> prompts[] = {
      {keyOf('e'), "Eps. rel. :"}, {keyOf('E'), "Eps. rel. :"}, {keyOf('h'), "h /mm :"},
      {keyOf('t'), "t / um :"},    {keyOf('1'), "w1 / mm :"},   {keyOf('2'), "w2 / mm :"},
      {keyOf('l'), "l / mm :"},    {keyOf('n'), "n :"},         {keyOf('f'), "f / MHz :"},
      {keyOf('o'), "c,l, or x ?"}};
  for (const auto& [key, prompt] : prompts) {
    SCOPED_TRACE(prompt);
    fill(3, 26, 30, ' ');
    EXPECT_FALSE(run({key}));  // waits for the typed line (or the kind)
    EXPECT_EQ(promptLine(static_cast<int>(prompt.size())), prompt);
    if (key != keyOf('o')) {
      EXPECT_EQ(promptLine(static_cast<int>(prompt.size()) + 2), prompt + "? ");
    }
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    run(key == keyOf('o') ? std::vector<Key>{keyOf(' ')} : line(""));  // let the command finish
  }
}

TEST_F(CommandLoopTest, EachEditStoresPrintsAgainAndClearsThePromptLine) {
  struct Case {
    Key key;
    std::string typed;
    float StubState::*field;  // none for the section count
    float value;
    int row, column;
    std::string shown;
    Thens thens;
  };
  const Case cases[] = {
      {keyOf('e'), "12.25", &StubState::Er, 12.25f, 5, 15, " 12.25", {Then::kRecompute}},
      {keyOf('E'), "12.25", &StubState::Er, 12.25f, 5, 15, " 12.25", {Then::kRecompute}},
      {keyOf('h'), "12.25", &StubState::h, 12.25f, 6, 15, " 12.25", {Then::kRecompute}},
      {keyOf('t'), "12.25", &StubState::t, 12.25f, 7, 18, " 12", {Then::kRecompute}},
      {keyOf('1'), "12.25", &StubState::w1, 12.25f, 9, 15, " 12.25", {Then::kRecompute}},
      {keyOf('2'), "12.25", &StubState::w2, 12.25f, 10, 15, " 12.25", {Then::kRecompute}},
      {keyOf('l'), "12.25", &StubState::l, 12.25f, 11, 4, "   l  :     12.25 mm  ", {Then::kRecompute}},
      {keyOf('n'), "5", nullptr, 5, 11, 43, "   5", {Then::kRecompute}},
      // f feeds the termination's reactance: it converts again.
      {keyOf('f'), "12.25", &StubState::f, 12.25f, 9, 30, "   f  :     12.25 MHz", {Then::kConvert}},
      // An empty line stores 0.
      {keyOf('h'), "", &StubState::h, 0.0f, 6, 15, "  0.00", {Then::kRecompute}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.text() + " " + c.typed);
    setDefaultInputs(s);
    thens.clear();
    fill(c.row, c.column, static_cast<int>(c.shown.size()));
    EXPECT_FALSE(run(std::vector<Key>{c.key} + line(c.typed)));
    if (c.field != nullptr) {
      EXPECT_EQ(s.*c.field, c.value);
    } else {
      EXPECT_EQ(s.n, c.value);
    }
    EXPECT_EQ(cellText(console, c.row, c.column, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(cellColour(console, c.row, c.column), 7);
    EXPECT_EQ(promptLine(), std::string(22, ' '));
    EXPECT_EQ(console.colour(), 7);
    EXPECT_EQ(thens, c.thens);
  }
}

TEST_F(CommandLoopTest, WidthRulesFollowTheSectionCount) {
  struct Case {
    const char* name;
    std::int16_t n;
    Key key;
    std::string typed;
    float w1, w2;
    std::string shownW1, shownW2;
  };
  const Case cases[] = {
      {"w1 with one section", 1, keyOf('1'), "2.5", 2.5f, 2.5f, "  2.50", "  2.50"},
      {"w1 with eight", 8, keyOf('1'), "2.5", 2.5f, 3.0f, "  2.50", "  3.00"},
      {"w2 with one section", 1, keyOf('2'), "2.5", 2.5f, 2.5f, "  2.50", "  2.50"},
      {"w2 with eight", 8, keyOf('2'), "2.5", 1.0f, 2.5f, "  1.00", "  2.50"},
      {"n from 8 to 1", 8, keyOf('n'), "1", 1.0f, 1.0f, "XXXXXX", "  1.00"},
      {"n 1 again", 1, keyOf('n'), "1", 1.0f, 1.0f, "XXXXXX", "  1.00"},
      {"n from 8 to 4", 8, keyOf('n'), "4", 1.0f, 3.0f, "XXXXXX", "  3.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDefaultInputs(s);
    s.n = c.n;
    fill(9, 15, 6);
    fill(10, 15, 6);
    EXPECT_FALSE(run(std::vector<Key>{c.key} + line(c.typed)));
    EXPECT_EQ(s.w1, c.w1);
    EXPECT_EQ(s.w2, c.w2);
    EXPECT_EQ(cellText(console, 9, 15, 6), c.shownW1);
    EXPECT_EQ(cellText(console, 10, 15, 6), c.shownW2);
  }
}

TEST_F(CommandLoopTest, SectionCountTakesOnlyACountAboveZero) {
  struct Case {
    std::string typed;
    std::int16_t entered, n;
    std::string shown;
  };
  const Case cases[] = {
      {"0", 0, 8, "   8"}, {"-3", -3, 8, "   8"}, {"", 0, 8, "   8"}, {"12", 12, 12, "  12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed '" + c.typed + "'");
    s.n = 8;
    thens.clear();
    fill(11, 43, 4);
    EXPECT_FALSE(run(std::vector<Key>{keyOf('n')} + line(c.typed)));
    EXPECT_EQ(s.enteredN, c.entered);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(cellText(console, 11, 43, 4), c.shown);
    EXPECT_EQ(thens, Thens{Then::kRecompute});
  }
}

TEST_F(CommandLoopTest, TerminationWaitTakesOnlyTheThreeKindsOrTheSpace) {
  setTerminationKindText(s, "c");
  s.enteredC = 5.0f;
  const std::vector<Key> passedOver = {keyOf('C'),
                                       keyOf('L'),
                                       keyOf('X'),
                                       Key::extended(scan::kF7),
                                       Key::character(code::kEscape),
                                       keyOf('A'),
                                       keyOf('o'),
                                       Key::extended(scan::kUp),
                                       Key::extended('c')};
  EXPECT_FALSE(run(std::vector<Key>{keyOf('o')} + passedOver));
  EXPECT_EQ(promptLine(11), "c,l, or x ?");
  EXPECT_EQ(cellColour(console, 3, 26), 14);

  // The space cancels: the prompt cleared, the text colour back, nothing changed, no pass.
  EXPECT_FALSE(
      run(std::vector<Key>{keyOf('o')} + passedOver + std::vector<Key>{keyOf(' '), keyOf('H')}));
  EXPECT_EQ(promptLine(11), std::string(11, ' '));
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(terminationKindText(s), "c");
  EXPECT_EQ(s.enteredC, 5.0f);
  EXPECT_EQ(thens, (Thens{Then::kWait, Then::kWait}));  // the cancel, and the key after it
  EXPECT_EQ(s.tuningStep, 10.0f);  // the loop took the key after the space
}

TEST_F(CommandLoopTest, TerminationChoiceReadsTheValueOfItsKind) {
  struct Case {
    Key kind;
    std::string prompt;
  };
  const Case cases[] = {{keyOf('c'), "C /pF  "}, {keyOf('l'), "L /nH  "}, {keyOf('x'), "X /ohm "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.text());
    setTerminationKindText(s, "");
    s.enteredC = 1.0f, s.enteredL = 2.0f, s.enteredX = 3.0f;
    thens.clear();
    fill(3, 26, 22, ' ');
    EXPECT_FALSE(run(std::vector<Key>{keyOf('o'), c.kind} + line("47")));
    EXPECT_EQ(terminationKindText(s), c.kind.text());
    EXPECT_EQ(s.enteredC, c.kind == keyOf('c') ? 47.0f : 1.0f);
    EXPECT_EQ(s.enteredL, c.kind == keyOf('l') ? 47.0f : 2.0f);
    EXPECT_EQ(s.enteredX, c.kind == keyOf('x') ? 47.0f : 3.0f);
    EXPECT_EQ(promptLine(11), c.prompt + "? 47");
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    EXPECT_EQ(thens, Thens{Then::kConvert});
  }
}

TEST_F(CommandLoopTest, FiveStepsDownThenRightAddsATenthOfAMicrometre) {
  float expected = 1.0f;
  for (int i = 0; i < 5; ++i) expected /= 10.0f;
  const Key down = Key::extended(scan::kDown);
  EXPECT_FALSE(run({down, down, down, down, down, Key::extended(scan::kRight)}));
  EXPECT_EQ(s.tuningStep, expected);
  EXPECT_LT(s.tuningStep, 1.0e-5f);
  EXPECT_EQ(s.l, 10.0f + expected);
  EXPECT_NE(s.l, 10.0f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     10.00 mm  ");
  EXPECT_EQ(thens, (Thens{Then::kWait, Then::kWait, Then::kWait, Then::kWait, Then::kWait,
                          Then::kRecompute}));
}

TEST_F(CommandLoopTest, LengthStepsPastZeroShowNegativeLengths) {
  s.l = 0.5f;
  EXPECT_FALSE(run({Key::extended(scan::kLeft)}));
  EXPECT_EQ(s.l, -0.5f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     -0.50 mm  ");
  EXPECT_FALSE(run({keyOf('K')}));
  EXPECT_EQ(s.l, -1.5f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     -1.50 mm  ");
}

TEST_F(CommandLoopTest, TabEntersAndLeavesResonanceMode) {
  for (int row = 22; row <= 24; ++row) fill(row, 4, 22);
  EXPECT_FALSE(run({Key::character(code::kTab)}));
  EXPECT_EQ(s.mode, OperatingMode::kResonance);
  for (int row = 22; row <= 24; ++row) {
    EXPECT_EQ(cellText(console, row, 4, 22), std::string(21, ' ') + "X") << "row " << row;
  }
  EXPECT_EQ(thens, Thens{Then::kSearchStart});

  for (int row = 22; row <= 24; ++row) fill(row, 4, 22);
  EXPECT_FALSE(run({Key::character(code::kTab)}));
  EXPECT_EQ(s.mode, OperatingMode::kReactance);
  EXPECT_EQ(cellText(console, 22, 4, 22), std::string(21, ' ') + "X");
  EXPECT_EQ(cellText(console, 23, 4, 22), std::string(22, 'X'));
  EXPECT_EQ(thens, (Thens{Then::kSearchStart, Then::kConvert}));
}

TEST_F(CommandLoopTest, FringingToggleShowsTheFlagAndRecomputesBothWays) {
  EXPECT_FALSE(run({keyOf('c')}));
  EXPECT_TRUE(s.fringingOn);
  EXPECT_EQ(cellText(console, 13, 52, 3), "on ");
  EXPECT_EQ(cellColour(console, 13, 52), 14);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_FALSE(run({keyOf('c')}));
  EXPECT_FALSE(s.fringingOn);
  EXPECT_EQ(cellText(console, 13, 52, 3), "off");
  EXPECT_EQ(cellColour(console, 13, 52), 7);
  EXPECT_EQ(thens, (Thens{Then::kRecompute, Then::kRecompute}));
}

}  // namespace
}  // namespace strav
