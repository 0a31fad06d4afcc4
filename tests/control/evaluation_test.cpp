#include "control/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/fault.h"
#include "screen/pass_prints.h"
#include "screen/main_screen.h"
#include "console/number_format.h"
#include "screen/screen_map.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"
#include "tests/console/page_text.h"

namespace strav {
namespace {

namespace map = screen_map;

class PassPrintsTest : public ::testing::Test {
 protected:
  PassPrintsTest() : console(frontend), prints(console) {
    console.setScreenMode();
    console.setTextWindow(1, 28);
    console.setColour(7);
    setDefaultInputs(state);
  }

  std::string text(int row, int column, int length) const {
    return cellText(console.page(), row, column, length);
  }
  /// Fills the results area so that clears show.
  void litter(int row) {
    console.positionCursor(row, 1);
    console.printText(std::string(79, 'x'));
  }

  HeadlessFrontend frontend;
  Console console;
  PassPrints prints;
  StubState state;
};

TEST_F(PassPrintsTest, ValueRuleShowsStarTextOnlyAbove600000) {
  const float justAbove = std::nextafter(600000.0f, 1.0e7f);
  struct Case {
    const map::FieldPrint* field;
    float value;
    std::string shown;
  };
  const Case cases[] = {
      {&map::kC2Field, 600000.0f, "C2 : 600000.00 pF"},
      {&map::kC2Field, justAbove, "C2 :   ******* pF"},
      {&map::kL2Field, -600000.0f, "L2 :-600000.00 nH"},
      {&map::kL2Field, -justAbove, "L2 :   ******* nH"},
      {&map::kX2Field, 1.0e30f, "X2 :   ******* ohm"},
      {&map::kC1Field, 1.05f, "C1 :      1.05 pF"},
      {&map::kL1Field, -1160.4f, "L1 :  -1160.40 nH"},
      {&map::kX1Field, 3.5f, "X1 :       3.5 ohm"},
      {&map::kX1Field, -justAbove, "X1 :   ******* ohm"},
  };
  for (const Case& c : cases) {
    printByValueRule(console, *c.field, c.value);
    const int length = static_cast<int>(c.shown.size());
    EXPECT_EQ(text(c.field->row, c.field->column, length), c.shown) << "value " << c.value;
  }
}

TEST_F(PassPrintsTest, MarkerStandsOnTheEnteredQuantityInTheColourInForce) {
  struct Case {
    std::string kind;
    std::string column4;  // rows 13, 14, 15
  };
  const Case cases[] = {{"c", "*  "}, {"l", " * "}, {"x", "  *"}};
  for (const Case& c : cases) {
    setTerminationKindText(state, c.kind);
    console.setColour(14);  // a termination choice leaves the prompt's colour in force
    prints.terminationConverting(state);
    const std::string shown = text(13, 4, 1) + text(14, 4, 1) + text(15, 4, 1);
    EXPECT_EQ(shown, c.column4) << "kind " << c.kind;
    EXPECT_TRUE(cellsInAttribute(console.page(), 13, 4, 1, 14));
  }
}

TEST_F(PassPrintsTest, NoKindLeavesTheMarkersAlone) {
  for (int row : {13, 14, 15}) {
    console.positionCursor(row, 4);
    console.printText("#");
  }
  for (const char* kind : {"", "C", "q"}) {
    setTerminationKindText(state, kind);
    prints.terminationConverting(state);
    EXPECT_EQ(text(13, 4, 1) + text(14, 4, 1) + text(15, 4, 1), "###") << "kind " << kind;
  }
}

TEST_F(PassPrintsTest, ConversionClearsThePromptAndShowsTheTerminationInColour7) {
  console.setColour(14);
  console.positionCursor(3, 26);
  console.printText("X /ohm ? 12345678901234");
  state.C2 = 5.0f;
  state.L2 = -244.3f;
  state.X2 = -221.04f;
  prints.terminationConverted(state);

  EXPECT_EQ(text(3, 26, 16), std::string(15, ' ') + "7");
  EXPECT_EQ(console.colour(), 7);
  EXPECT_EQ(text(13, 7, 17), "C2 :      5.00 pF");
  EXPECT_EQ(text(14, 7, 17), "L2 :   -244.30 nH");
  EXPECT_EQ(text(15, 7, 18), "X2 :   -221.04 ohm");
  EXPECT_TRUE(cellsInAttribute(console.page(), 15, 7, 18, 7));
}

TEST_F(PassPrintsTest, PictureStageClearsRow27AndDrawsTheStrip) {
  litter(27);
  prints.stripSettled(state);
  EXPECT_EQ(text(27, 1, 25), "xxx" + std::string(21, ' ') + "x");
  // The field of the picture is drawn in light grey with its white frame.
  EXPECT_EQ(console.page().pixel(348, 281), 15);
}

TEST_F(PassPrintsTest, CfIsShownWithItsTemplate) {
  state.Cf = 0.0497f;
  prints.openEndComputed(state);
  EXPECT_EQ(text(13, 30, 20), "   Cf :     0.050 pF");
}

TEST_F(PassPrintsTest, ReactanceResultsShowZoAndLengthOnlyForOneSection) {
  state.C1 = 1.31f;
  state.L1 = -933.2f;
  state.X1 = -842.4f;
  state.Zo = 49.83f;
  state.lOverLambda = 0.0091f;
  struct Case {
    std::int16_t n;
    std::string row26, row27;  // from column 7, 23 cells; from column 4, 26 cells
  };
  const Case cases[] = {
      {8, std::string(23, ' '), std::string(26, ' ')},
      {1, "Zo :      49.8 ohm     ", "   l/lambda :  0.0091     "},
  };
  for (const Case& c : cases) {
    litter(26);
    litter(27);
    state.n = c.n;
    prints.reactanceComputed(state);
    EXPECT_EQ(text(20, 4, 39), "The left end (1) sees at    144.0 MHz :") << "n " << c.n;
    EXPECT_EQ(text(22, 4, 20), "   C1 :      1.31 pF") << "n " << c.n;
    EXPECT_EQ(text(23, 4, 20), "   L1 :   -933.20 nH") << "n " << c.n;
    EXPECT_EQ(text(24, 4, 21), "   X1 :    -842.4 ohm") << "n " << c.n;
    EXPECT_EQ(text(26, 7, 23), c.row26) << "n " << c.n;
    EXPECT_EQ(text(27, 4, 26), c.row27) << "n " << c.n;
  }
}

TEST_F(PassPrintsTest, EnteringResonanceClearsTheZoAndLengthLines) {
  litter(26);
  litter(27);
  prints.searchStarting(state);
  EXPECT_EQ(text(26, 1, 31), "xxxxxx" + std::string(23, ' ') + "xx");
  EXPECT_EQ(text(27, 1, 31), "xxxxxx" + std::string(23, ' ') + "xx");
}

TEST_F(PassPrintsTest, SearchStepsShowTheHeadingAndTheFrequencyTried) {
  struct Case {
    SearchOutcome outcome;
    float shown;
    std::string line;
  };
  const Case cases[] = {
      {SearchOutcome::kBelow, -5.148f, "  fres:     -5.15 MHz"},
      {SearchOutcome::kAbove, 3421.7f, "  fres:   3421.70 MHz"},
      {SearchOutcome::kConverged, 3428.25f, "*" + std::string(9, ' ') + "3428.25 MHz"},
      {SearchOutcome::kAbandoned, 1.0f, "no resonance found   "},
  };
  for (const Case& c : cases) {
    console.positionCursor(20, 4);
    console.printText("The left end (1) sees at    144.0 MHz :");
    litter(22);
    prints.trialWalked(state);
    prints.trialJudged(state, c.outcome, c.shown);
    EXPECT_EQ(text(20, 4, 41), "The left end (1) sees j 0 ohm at:" + std::string(8, ' ')) << c.line;
    EXPECT_EQ(text(22, 1, 25), "xxx" + c.line + "x") << c.line;
    EXPECT_TRUE(cellsInAttribute(console.page(), 22, 4, 21, 7)) << c.line;
  }
}

TEST_F(PassPrintsTest, ConvergenceClearsColumn50OfRows3To7AndNothingElse) {
  for (int row = 3; row <= 8; ++row) litter(row);
  prints.trialJudged(state, SearchOutcome::kBelow, 2.0f);
  EXPECT_EQ(text(3, 50, 24), std::string(24, 'x'));

  prints.trialJudged(state, SearchOutcome::kConverged, 3428.25f);
  for (int row = 3; row <= 7; ++row) {
    EXPECT_EQ(text(row, 49, 25), "x" + std::string(24, ' ')) << "row " << row;
  }
  EXPECT_EQ(text(8, 50, 10), std::string(10, 'x'));
}

// --- Whole passes through the calculation, from a fresh main screen

class EvaluationTest : public PassPrintsTest {
 protected:
  /// The stored value as its field shows it, so that the screen is checked against the state.
  static std::string shown(const map::FieldPrint& field, float value) {
    return formatNumber(field.numberTemplate, value);
  }
  std::string field(const map::FieldPrint& f, int length) const {
    return text(f.row, f.column, length);
  }
  /// An open end: kind "c" with 0 pF.
  void openEnd() {
    setTerminationKindText(state, "c");
    state.enteredC = 0.0f;
  }
};

TEST_F(EvaluationTest, FirstRunShowsTheDefaultScreenFromAShortCircuit) {
  redrawMainScreen(console, state);

  EXPECT_EQ(text(13, 4, 1) + text(14, 4, 1) + text(15, 4, 1), "   ");
  EXPECT_EQ(field(map::kC2Field, 17), "C2 :      0.00 pF");
  EXPECT_EQ(field(map::kL2Field, 17), "L2 :      0.00 nH");
  EXPECT_EQ(field(map::kX2Field, 18), "X2 :      0.00 ohm");
  EXPECT_EQ(field(map::kCfField, 20), "   Cf :     0.050 pF");
  EXPECT_EQ(text(20, 4, 40), "The left end (1) sees at    144.0 MHz : ");

  // Rounded values from an independent reading of the line walk.
  EXPECT_NEAR(state.X1, 3.5, 0.05);
  EXPECT_NEAR(state.L1, 3.9, 0.05);
  EXPECT_NEAR(state.C1, -315.0, 0.5);
  EXPECT_EQ(field(map::kC1Field, 17), shown(map::kC1Field, state.C1));
  EXPECT_EQ(field(map::kL1Field, 17), shown(map::kL1Field, state.L1));
  EXPECT_EQ(field(map::kX1Field, 18), shown(map::kX1Field, state.X1));
  EXPECT_EQ(text(26, 1, 43), std::string(43, ' '));
  EXPECT_EQ(text(27, 1, 43), std::string(43, ' '));

  EXPECT_EQ(state.C2, 0.0f);
  EXPECT_EQ(state.X2, 0.0f);
  EXPECT_EQ(console.colour(), 7);
  EXPECT_NE(console.page().pixel(400, 300), 0);  // the strip picture's field
}

TEST_F(EvaluationTest, OneUniformSectionShowsZoAndElectricalLength) {
  openEnd();
  state.fringingOn = true;
  state.n = 1;
  state.w1 = 3.0f;
  redrawMainScreen(console, state);

  EXPECT_EQ(text(13, 4, 1) + text(14, 4, 1) + text(15, 4, 1), "*  ");
  EXPECT_EQ(field(map::kC2Field, 17), "C2 :      0.00 pF");
  EXPECT_EQ(field(map::kL2Field, 17), "L2 :   ******* nH");
  EXPECT_EQ(field(map::kX2Field, 18), "X2 :   ******* ohm");

  EXPECT_NEAR(state.X1, -842.0, 0.5);
  EXPECT_NEAR(state.C1, 1.31, 0.005);
  EXPECT_NEAR(state.Zo, 49.8, 0.05);
  EXPECT_NEAR(state.lOverLambda, 0.009, 0.0005);
  EXPECT_EQ(field(map::kX1Field, 18), shown(map::kX1Field, state.X1));
  EXPECT_EQ(field(map::kZoField, 23), shown(map::kZoField, state.Zo) + "     ");
  EXPECT_EQ(field(map::kLOverLambdaField, 26),
            shown(map::kLOverLambdaField, state.lOverLambda) + "     ");
}

TEST_F(EvaluationTest, ResonanceSearchConvergesAndPutsTheUsersFrequencyBack) {
  openEnd();
  state.fringingOn = true;
  redrawMainScreen(console, state);

  state.mode = OperatingMode::kResonance;
  enterResonance(console, state);

  EXPECT_EQ(state.f, 144.0f);
  EXPECT_EQ(text(20, 4, 40), std::string(map::kResonanceHeading.text));
  const std::string line = text(22, 4, 21);
  ASSERT_EQ(line.substr(0, 7), "*      ") << line;
  ASSERT_EQ(line.substr(17), " MHz") << line;
  EXPECT_NEAR(std::stod(line.substr(7, 10)), 3430.0, 5.0) << line;
  // The Zo and l/lambda lines of reactance mode are cleared.
  EXPECT_EQ(text(26, 7, 23), std::string(23, ' '));
  EXPECT_EQ(text(27, 7, 23), std::string(23, ' '));
}

TEST_F(EvaluationTest, EachSearchStepShowsItsHeadingBeforeTheSecantCanFault) {
  redrawMainScreen(console, state);
  // A search whose previous point lies far off with almost the reactance the first walk gives:
  // its first step overflows, with the heading of resonance mode already shown.
  state.mode = OperatingMode::kResonance;
  state.fPrev = -3.0e38f;
  state.xPrev = std::nextafter(state.X1, 0.0f);
  EXPECT_THROW(evaluateStub(console, state, EvaluationStart::atPicture), Fault);
  EXPECT_EQ(text(20, 4, 40), std::string(map::kResonanceHeading.text));
}

TEST_F(EvaluationTest, SearchThatReachesItsBoundSaysSoAndPutsTheFrequencyBack) {
  openEnd();
  state.fringingOn = true;
  redrawMainScreen(console, state);

  state.mode = OperatingMode::kResonance;
  enterResonanceMode(state, prints, {.walkBound = 3});  // the open end needs 19 walks

  EXPECT_EQ(state.f, 144.0f);
  EXPECT_EQ(text(22, 4, 21), "no resonance found   ");
  EXPECT_EQ(text(20, 4, 40), std::string(map::kResonanceHeading.text));
}

}  // namespace
}  // namespace strav
