#include "control/command_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_services.h"
#include "console/console.h"
#include "tests/console/fake_frontend.h"

namespace strav {
namespace {

using Calls = std::vector<std::string>;

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDefaultInputs(s);
    console.setScreenMode();
    console.setTextWindow(1, 28);
    console.setColour(7);
  }

  /// Types the keys and runs the loop until it returns at the exit command (true) or waits for a
  /// key when none is left (false).
  bool run(const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) frontend.type(key);
    try {
      commandLoop(console, s, services);
      return true;
    } catch (const KeysUsedUp&) {
      return false;
    }
  }

  /// Keys that type a line and press Enter.
  static std::vector<KeyText> line(const std::string& text) {
    std::vector<KeyText> keys;
    for (char c : text) keys.push_back(KeyText(1, c));
    keys.push_back(characterKey(code::kEnter));
    return keys;
  }

  void fill(int row, int column, int count, char c = 'X') {
    console.positionCursor(row, column);
    console.printText(std::string(static_cast<std::size_t>(count), c));
  }

  std::string promptLine(int count = 22) { return cellText(console, 3, 26, count); }

  FakeFrontend frontend;
  Console console{frontend};
  StubState s;
  RecordingServices services;
};

std::vector<KeyText> operator+(std::vector<KeyText> a, const std::vector<KeyText>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(CommandLoopTest, EveryKeyOfTheTableAndTheKeysThatDoNothing) {
  struct Case {
    const char* name;
    KeyText key;
    bool exits;
    Calls calls;
    float l = 10.0f;
    float tuningStep = 1.0f;
    OperatingMode mode = OperatingMode::kReactance;
  };
  const Case cases[] = {
      {"F7", extendedKey(scan::kF7), true, {}},
      {"A", "A", true, {}},
      {"F1", extendedKey(scan::kF1), false, {"help", "redraw"}},
      {";", ";", false, {"help", "redraw"}},
      {"F2", extendedKey(scan::kF2), false, {"legend"}},
      {"<", "<", false, {"legend"}},
      {"Tab", characterKey(code::kTab), false, {"search"}, 10.0f, 1.0f, OperatingMode::kResonance},
      {"Enter / Ctrl+M", characterKey(code::kEnter), false, {"recompute"}},
      {"Right", extendedKey(scan::kRight), false, {"recompute"}, 11.0f},
      {"M", "M", false, {"recompute"}, 11.0f},
      {"Left", extendedKey(scan::kLeft), false, {"recompute"}, 9.0f},
      {"K", "K", false, {"recompute"}, 9.0f},
      {"Up", extendedKey(scan::kUp), false, {}, 10.0f, 10.0f},
      {"H", "H", false, {}, 10.0f, 10.0f},
      {"Down", extendedKey(scan::kDown), false, {}, 10.0f, 0.1f},
      {"P", "P", false, {}, 10.0f, 0.1f},
      {"Del", extendedKey(scan::kDelete), false, {"redraw"}},
      {"S", "S", false, {"redraw"}},
      {"Ctrl+U / section sign", characterKey(code::kCtrlU), false, {"blank", "redraw"}},
      {"Alt+Y", extendedKey(scan::altLetter('y')), false, {"blank", "redraw"}},
      {"T", "T", false, {}},
      {"L", "L", false, {}},
      {"N", "N", false, {}},
      {"F", "F", false, {}},
      {"O", "O", false, {}},
      {"C", "C", false, {}},
      {"a", "a", false, {}},
      {"Esc", characterKey(code::kEscape), false, {}},
      {"Page Down", extendedKey(scan::kPageDown), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDefaultInputs(s);
    s.tuningStep = 1.0f;
    s.mode = OperatingMode::kReactance;
    services.calls.clear();
    EXPECT_EQ(run({c.key}), c.exits);
    EXPECT_EQ(services.calls, c.calls);
    EXPECT_EQ(s.l, c.l);
    EXPECT_EQ(s.tuningStep, c.tuningStep);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.lastKey, c.exits ? c.key : KeyText());
  }
}

TEST_F(CommandLoopTest, NoKeyWaitsAndTheExitLeavesLaterKeysQueued) {
  EXPECT_FALSE(run({}));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(run({"H", "A", "H"}));
  EXPECT_EQ(s.tuningStep, 10.0f);  // the second "H" waits for the next loop
  EXPECT_FALSE(run({}));
  EXPECT_EQ(s.tuningStep, 100.0f);
}

TEST_F(CommandLoopTest, EachEditShowsItsPromptInThePromptColour) {
  const std::pair<KeyText, std::string> prompts[] = {
      {"e", "Eps. rel. :"}, {"E", "Eps. rel. :"}, {"h", "h /mm :"},  {"t", "t / um :"},
      {"1", "w1 / mm :"},   {"2", "w2 / mm :"},   {"l", "l / mm :"}, {"n", "n :"},
      {"f", "f / MHz :"},   {"o", "c,l, or x ?"}};
  for (const auto& [key, prompt] : prompts) {
    SCOPED_TRACE(prompt);
    fill(3, 26, 30, ' ');
    EXPECT_FALSE(run({key}));  // waits for the typed line (or the kind)
    EXPECT_EQ(promptLine(static_cast<int>(prompt.size())), prompt);
    if (key != "o") {
      EXPECT_EQ(promptLine(static_cast<int>(prompt.size()) + 2), prompt + "? ");
    }
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    run(key == "o" ? std::vector<KeyText>{" "} : line(""));  // let the command finish
  }
}

TEST_F(CommandLoopTest, EachEditStoresPrintsAgainAndClearsThePromptLine) {
  struct Case {
    KeyText key;
    std::string typed;
    float StubState::*field;  // none for the section count
    float value;
    int row, column;
    std::string shown;
    Calls calls;
  };
  const Case cases[] = {
      {"e", "12.25", &StubState::Er, 12.25f, 5, 15, " 12.25", {"recompute"}},
      {"E", "12.25", &StubState::Er, 12.25f, 5, 15, " 12.25", {"recompute"}},
      {"h", "12.25", &StubState::h, 12.25f, 6, 15, " 12.25", {"recompute"}},
      {"t", "12.25", &StubState::t, 12.25f, 7, 18, " 12", {"recompute"}},
      {"1", "12.25", &StubState::w1, 12.25f, 9, 15, " 12.25", {"recompute"}},
      {"2", "12.25", &StubState::w2, 12.25f, 10, 15, " 12.25", {"recompute"}},
      {"l", "12.25", &StubState::l, 12.25f, 11, 4, "   l  :     12.25 mm  ", {"recompute"}},
      {"n", "5", nullptr, 5, 11, 43, "   5", {"recompute"}},
      // f feeds the termination's reactance: it converts again.
      {"f", "12.25", &StubState::f, 12.25f, 9, 30, "   f  :     12.25 MHz", {"convert"}},
      // An empty line stores 0.
      {"h", "", &StubState::h, 0.0f, 6, 15, "  0.00", {"recompute"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + c.typed);
    setDefaultInputs(s);
    services.calls.clear();
    fill(c.row, c.column, static_cast<int>(c.shown.size()));
    EXPECT_FALSE(run(std::vector<KeyText>{c.key} + line(c.typed)));
    if (c.field != nullptr) {
      EXPECT_EQ(s.*c.field, c.value);
    } else {
      EXPECT_EQ(s.n, c.value);
    }
    EXPECT_EQ(cellText(console, c.row, c.column, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(cellColour(console, c.row, c.column), 7);
    EXPECT_EQ(promptLine(), std::string(22, ' '));
    EXPECT_EQ(console.colour(), 7);
    EXPECT_EQ(services.calls, c.calls);
  }
}

TEST_F(CommandLoopTest, WidthRulesFollowTheSectionCount) {
  struct Case {
    const char* name;
    std::int16_t n;
    KeyText key;
    std::string typed;
    float w1, w2;
    std::string shownW1, shownW2;
  };
  const Case cases[] = {
      {"w1 with one section", 1, "1", "2.5", 2.5f, 2.5f, "  2.50", "  2.50"},
      {"w1 with eight", 8, "1", "2.5", 2.5f, 3.0f, "  2.50", "  3.00"},
      {"w2 with one section", 1, "2", "2.5", 2.5f, 2.5f, "  2.50", "  2.50"},
      {"w2 with eight", 8, "2", "2.5", 1.0f, 2.5f, "  1.00", "  2.50"},
      {"n from 8 to 1", 8, "n", "1", 1.0f, 1.0f, "XXXXXX", "  1.00"},
      {"n 1 again", 1, "n", "1", 1.0f, 1.0f, "XXXXXX", "  1.00"},
      {"n from 8 to 4", 8, "n", "4", 1.0f, 3.0f, "XXXXXX", "  3.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDefaultInputs(s);
    s.n = c.n;
    fill(9, 15, 6);
    fill(10, 15, 6);
    EXPECT_FALSE(run(std::vector<KeyText>{c.key} + line(c.typed)));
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
    services.calls.clear();
    fill(11, 43, 4);
    EXPECT_FALSE(run(std::vector<KeyText>{"n"} + line(c.typed)));
    EXPECT_EQ(s.enteredN, c.entered);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(cellText(console, 11, 43, 4), c.shown);
    EXPECT_EQ(services.calls, Calls{"recompute"});
  }
}

TEST_F(CommandLoopTest, TerminationWaitTakesOnlyTheThreeKindsOrTheSpace) {
  setTerminationKindText(s, "c");
  s.enteredC = 5.0f;
  const std::vector<KeyText> passedOver = {"C",
                                           "L",
                                           "X",
                                           extendedKey(scan::kF7),
                                           characterKey(code::kEscape),
                                           "A",
                                           "o",
                                           extendedKey(scan::kUp),
                                           "cc"};
  EXPECT_FALSE(run(std::vector<KeyText>{"o"} + passedOver));
  EXPECT_EQ(promptLine(11), "c,l, or x ?");
  EXPECT_EQ(cellColour(console, 3, 26), 14);

  // The space cancels: the prompt cleared, the text colour back, nothing changed, no pass.
  EXPECT_FALSE(run(std::vector<KeyText>{"o"} + passedOver + std::vector<KeyText>{" ", "H"}));
  EXPECT_EQ(promptLine(11), std::string(11, ' '));
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(terminationKindText(s), "c");
  EXPECT_EQ(s.enteredC, 5.0f);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_EQ(s.tuningStep, 10.0f);  // the loop took the key after the space
}

TEST_F(CommandLoopTest, TerminationChoiceReadsTheValueOfItsKind) {
  struct Case {
    KeyText kind;
    std::string prompt;
  };
  const Case cases[] = {{"c", "C /pF  "}, {"l", "L /nH  "}, {"x", "X /ohm "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    setTerminationKindText(s, "");
    s.enteredC = 1.0f, s.enteredL = 2.0f, s.enteredX = 3.0f;
    services.calls.clear();
    fill(3, 26, 22, ' ');
    EXPECT_FALSE(run(std::vector<KeyText>{"o", c.kind} + line("47")));
    EXPECT_EQ(terminationKindText(s), c.kind);
    EXPECT_EQ(s.enteredC, c.kind == "c" ? 47.0f : 1.0f);
    EXPECT_EQ(s.enteredL, c.kind == "l" ? 47.0f : 2.0f);
    EXPECT_EQ(s.enteredX, c.kind == "x" ? 47.0f : 3.0f);
    EXPECT_EQ(promptLine(11), c.prompt + "? 47");
    EXPECT_EQ(cellColour(console, 3, 26), 14);
    EXPECT_EQ(services.calls, Calls{"convert"});
  }
}

TEST_F(CommandLoopTest, FiveStepsDownThenRightAddsATenthOfAMicrometre) {
  float expected = 1.0f;
  for (int i = 0; i < 5; ++i) expected /= 10.0f;
  const KeyText down = extendedKey(scan::kDown);
  EXPECT_FALSE(run({down, down, down, down, down, extendedKey(scan::kRight)}));
  EXPECT_EQ(s.tuningStep, expected);
  EXPECT_LT(s.tuningStep, 1.0e-5f);
  EXPECT_EQ(s.l, 10.0f + expected);
  EXPECT_NE(s.l, 10.0f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     10.00 mm  ");
  EXPECT_EQ(services.calls, Calls{"recompute"});
}

TEST_F(CommandLoopTest, LengthStepsPastZeroShowNegativeLengths) {
  s.l = 0.5f;
  EXPECT_FALSE(run({extendedKey(scan::kLeft)}));
  EXPECT_EQ(s.l, -0.5f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     -0.50 mm  ");
  EXPECT_FALSE(run({"K"}));
  EXPECT_EQ(s.l, -1.5f);
  EXPECT_EQ(cellText(console, 11, 4, 22), "   l  :     -1.50 mm  ");
}

TEST_F(CommandLoopTest, TabEntersAndLeavesResonanceMode) {
  for (int row = 22; row <= 24; ++row) fill(row, 4, 22);
  EXPECT_FALSE(run({characterKey(code::kTab)}));
  EXPECT_EQ(s.mode, OperatingMode::kResonance);
  for (int row = 22; row <= 24; ++row) {
    EXPECT_EQ(cellText(console, row, 4, 22), std::string(21, ' ') + "X") << "row " << row;
  }
  EXPECT_EQ(services.calls, Calls{"search"});

  for (int row = 22; row <= 24; ++row) fill(row, 4, 22);
  EXPECT_FALSE(run({characterKey(code::kTab)}));
  EXPECT_EQ(s.mode, OperatingMode::kReactance);
  EXPECT_EQ(cellText(console, 22, 4, 22), std::string(21, ' ') + "X");
  EXPECT_EQ(cellText(console, 23, 4, 22), std::string(22, 'X'));
  EXPECT_EQ(services.calls, (Calls{"search", "convert"}));
}

TEST_F(CommandLoopTest, FringingToggleShowsTheFlagAndRecomputesBothWays) {
  EXPECT_FALSE(run({"c"}));
  EXPECT_TRUE(s.fringingOn);
  EXPECT_EQ(cellText(console, 13, 52, 3), "on ");
  EXPECT_EQ(cellColour(console, 13, 52), 14);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_FALSE(run({"c"}));
  EXPECT_FALSE(s.fringingOn);
  EXPECT_EQ(cellText(console, 13, 52, 3), "off");
  EXPECT_EQ(cellColour(console, 13, 52), 7);
  EXPECT_EQ(services.calls, (Calls{"recompute", "recompute"}));
}

}  // namespace
}  // namespace strav
