#include "console/line_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_frontend.h"
#include "tests/console/test_keys.h"

namespace strav {
namespace {

const Key kEnter = Key::character(code::kEnter);

class LineInputTest : public ::testing::Test {
 protected:
  LineInputTest() : console(frontend) {
    console.setScreenMode();
    console.setColour(14);
    console.positionCursor(3, 26);
  }

  /// The characters of a screen row, trailing blanks dropped.
  std::string row(int number) const {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
      text += static_cast<char>(console.page().cell(number, column).character);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  void typeLine(const std::string& text) {
    frontend.typeText(text);
    frontend.type(kEnter);
  }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(console.cursorRow(), row);
    EXPECT_EQ(console.cursorColumn(), column);
  }

  HeadlessFrontend frontend;
  Console console;
};

const std::string kAt26(25, ' ');

TEST_F(LineInputTest, EmptyOrBlankLineGivesZero) {
  typeLine("");
  EXPECT_EQ(readNumberLine<float>(console, "l / mm :"), 0.0f);
  EXPECT_EQ(row(3), kAt26 + "l / mm :?");
  expectCursor(4, 1);

  typeLine("   ");
  EXPECT_EQ(readNumberLine<std::int16_t>(console, "n :"), 0);
}

TEST_F(LineInputTest, NumbersWithBlanksAround) {
  typeLine("  12  ");
  EXPECT_EQ(readNumberLine<float>(console, "l / mm :"), 12.0f);
  EXPECT_EQ(row(3), kAt26 + "l / mm :?   12");
  EXPECT_EQ(console.page().cell(3, 38).attribute, 14) << "echo in the colour in force";
  expectCursor(4, 1);

  typeLine("\t-1.5D2 ");
  EXPECT_EQ(readNumberLine<float>(console, "f :"), -150.0f);
}

TEST_F(LineInputTest, TextThatIsNotANumberIsAskedForAgain) {
  typeLine("12abc");
  typeLine("abc");
  typeLine("1 2");
  typeLine("4.51");
  EXPECT_EQ(readNumberLine<float>(console, "h :"), 4.51f);
  EXPECT_EQ(row(3), kAt26 + "h :? 12abc");
  EXPECT_EQ(row(4), "Redo from start");
  EXPECT_EQ(row(5), "h :? abc");
  EXPECT_EQ(row(6), "Redo from start");
  EXPECT_EQ(row(7), "h :? 1 2");
  EXPECT_EQ(row(8), "Redo from start");
  EXPECT_EQ(row(9), "h :? 4.51");
  expectCursor(10, 1);
}

TEST_F(LineInputTest, NumbersBeyondTheRangeOfTheKind) {
  typeLine("40000");
  typeLine("-32768");
  EXPECT_EQ(readNumberLine<std::int16_t>(console, "n :"), -32768);
  EXPECT_EQ(row(3), kAt26 + "n :? 40000");
  EXPECT_EQ(row(4), "Overflow");
  EXPECT_EQ(row(5), "Redo from start");
  EXPECT_EQ(row(6), "n :? -32768");

  typeLine("1e39");
  typeLine("3e38");
  EXPECT_EQ(readNumberLine<float>(console, "f :"), 3e38f);
  EXPECT_EQ(row(8), "Overflow");
  EXPECT_EQ(row(9), "Redo from start");
}

TEST_F(LineInputTest, IntegerKindRoundsToTheNearestTieToEven) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.51", 3}, {"32767.4", 32767}};
  for (const auto& [typed, value] : cases) {
    typeLine(typed);
    EXPECT_EQ(readNumberLine<std::int16_t>(console, "n :"), value) << typed;
  }
}

TEST_F(LineInputTest, EditingKeysReachTheScreen) {
  frontend.typeText("12345");
  for (Key key : {Key::extended(scan::kLeft), Key::extended(scan::kLeft),
                  Key::extended(scan::kDelete), Key::character(code::kBackspace),
                  Key::extended(scan::kHome), Key::extended(scan::kInsert), Key::character('-'),
                  Key::extended(scan::kUp), Key::extended(scan::kF1), Key::extended(scan::kEnd)}) {
    frontend.type(key);
  }
  frontend.typeText("9");
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), -1259.0f);
  EXPECT_EQ(row(3), kAt26 + "x :? -1259") << "deleted characters leave no trace";
  EXPECT_EQ(frontend.beeps(), 1) << "Up beeps, F1 is ignored";
}

TEST_F(LineInputTest, TypedControlCodeIsEchoedAsItsGlyph) {
  frontend.typeText("1\x07\x0C");
  frontend.type(Key::extended(scan::kHome));
  frontend.type(Key::character(code::kEscape));  // erase, then a valid line
  frontend.typeText("\x1D");
  frontend.type(Key::character(code::kBackspace));
  frontend.typeText("7");
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 7.0f);
  EXPECT_EQ(frontend.beeps(), 0) << "a typed Ctrl+G is shown, not sounded";
  EXPECT_EQ(row(3), kAt26 + "x :? 7");
  EXPECT_EQ(row(4), "") << "a typed line feed moves nothing";
}

TEST_F(LineInputTest, ControlCodesInTheLineAreNoNumber) {
  frontend.typeText("1\x07");
  frontend.type(kEnter);
  typeLine("2");
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 2.0f);
  EXPECT_EQ(row(3), kAt26 + "x :? 1\x07");
  EXPECT_EQ(row(4), "Redo from start");
}

TEST_F(LineInputTest, EscapeAndCtrlEndErase) {
  frontend.typeText("777");
  frontend.type(Key::character(code::kEscape));
  frontend.typeText("88");
  frontend.type(Key::extended(scan::kLeft));
  frontend.type(Key::extended(scan::kCtrlEnd));
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 8.0f);
  EXPECT_EQ(row(3), kAt26 + "x :? 8");
}

TEST_F(LineInputTest, EchoContinuesOnTheNextRowPastColumn80) {
  console.positionCursor(3, 70);
  const std::string digits = "12345678901234567890";  // columns 75 to 80, then 1 to 14 of row 4
  frontend.typeText(digits);
  frontend.type(Key::extended(scan::kHome));
  frontend.type(Key::extended(scan::kDelete));
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 2345678901234567890.0f);
  EXPECT_EQ(row(3), std::string(69, ' ') + "x :? 234567");
  EXPECT_EQ(row(4), "8901234567890") << "the last character moved back from column 14";
  expectCursor(5, 1);
}

TEST_F(LineInputTest, EchoScrollsTheTextWindowAtItsBottom) {
  console.positionCursor(1, 1);
  console.printText("kept above");
  console.positionCursor(30, 1);
  console.printText("row 30 stays", false);  // below the window: untouched by the scroll
  console.positionCursor(29, 1);
  const std::string zeros(84, '0');
  frontend.typeText(zeros + "1");
  frontend.type(Key::extended(scan::kHome));
  frontend.type(Key::extended(scan::kDelete));
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 1.0f);
  EXPECT_EQ(row(27), "x :? " + std::string(75, '0')) << "scrolled up twice (echo, then Enter)";
  EXPECT_EQ(row(28), std::string(8, '0') + "1");
  EXPECT_EQ(row(29), "");
  EXPECT_EQ(row(30), "row 30 stays");
  EXPECT_EQ(row(1), "") << "the top row scrolled out of the window";
  expectCursor(29, 1);
}

TEST_F(LineInputTest, PromptThatFillsItsRow) {
  console.positionCursor(3, 71);
  frontend.typeText("5");
  frontend.type(Key::character(code::kBackspace));
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "12345678"), 0.0f);
  EXPECT_EQ(row(3), std::string(70, ' ') + "12345678?");
  EXPECT_EQ(row(4), "");
  expectCursor(4, 1);  // one line end after the prompt's row
}

TEST_F(LineInputTest, LineIsAtMost255Characters) {
  frontend.typeText(std::string(254, ' ') + "12");
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 1.0f);
  EXPECT_EQ(frontend.beeps(), 1);
}

TEST_F(LineInputTest, TabCutShortByTheLengthLimitIsShown) {
  frontend.typeText(std::string(250, '0'));
  frontend.type(Key::extended(scan::kHome));
  frontend.type(Key::extended(scan::kInsert));
  frontend.type(Key::character(code::kTab));  // five spaces fit, the sixth is refused
  frontend.type(kEnter);
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 0.0f);
  EXPECT_EQ(frontend.beeps(), 1);
  EXPECT_EQ(row(3), kAt26 + "x :?      " + std::string(45, '0'));
}

TEST_F(LineInputTest, CtrlCEndsTheRunAfterOneKey) {
  frontend.typeText("12");
  frontend.type(Key::character(code::kCtrlC));
  frontend.type(Key::character('x'));
  EXPECT_EQ(readNumberLine<float>(console, "x :"), RunEnd::kBreakAtPrompt);
  EXPECT_EQ(row(3), kAt26 + "x :? 12*Break*");
  EXPECT_EQ(row(4), "Hit any key to return to system");
  EXPECT_EQ(console.pollKey(), keyOf('x')) << "the run ended at the key press after the message";
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

/// Notes where the typing cursor stands each time the line input reads a key.
class CursorWatchingFrontend : public HeadlessFrontend {
 public:
  std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override {
    if (console != nullptr) seen.push_back(console->page().cursor);
    return HeadlessFrontend::deliverKeys(queue, wait);
  }
  const Console* console = nullptr;
  std::vector<TextCursor> seen;
};

TEST(LineInputCursor, StandsWhereTheNextCharacterGoesAndIsGoneAfterTheLine) {
  CursorWatchingFrontend frontend;
  Console console(frontend);
  frontend.console = &console;
  console.setScreenMode();
  console.positionCursor(3, 26);
  frontend.typeText("12");
  frontend.type(Key::extended(scan::kLeft));
  frontend.type(Key::extended(scan::kHome));
  frontend.type(Key::character(code::kEnter));
  EXPECT_EQ(readNumberLine<float>(console, "x :"), 12.0f);
  // The prompt "x :? " fills columns 26 to 30: typing starts in column 31.
  const std::vector<TextCursor> expected = {{true, 3, 31, 15},
                                            {true, 3, 32, 15},
                                            {true, 3, 33, 15},
                                            {true, 3, 32, 15},
                                            {true, 3, 31, 15}};
  EXPECT_EQ(frontend.seen, expected);
  EXPECT_FALSE(console.page().cursor.visible);
}

TEST(LineInputBreak, WindowClosedAtHitAnyKeyStillEndsAsABreak) {
  HeadlessFrontend frontend;
  // The window is closed once the keys are used up.
  frontend.endScriptWith(RunEnd::kCloseRequested);
  Console console(frontend);
  console.setScreenMode();
  frontend.type(Key::character(code::kCtrlC));
  // Not the close, which would save the settings.
  EXPECT_EQ(readNumberLine<float>(console, "x :"), RunEnd::kBreakAtPrompt);
}

TEST(LineInputEnd, AnEndWhileTheLineIsTypedComesBackInPlaceOfTheNumber) {
  HeadlessFrontend frontend;
  Console console(frontend);
  console.setScreenMode();
  frontend.typeText("12");
  EXPECT_EQ(readNumberLine<float>(console, "x :"), RunEnd::kInputEnded);
  frontend.endScriptWith(RunEnd::kStopSignalled);
  EXPECT_EQ(readNumberLine<std::int16_t>(console, "n :"), RunEnd::kStopSignalled);
}

TEST(LineInputCursor, PastColumn80ItWaitsAtTheEndOfTheRow) {
  CursorWatchingFrontend frontend;
  Console console(frontend);
  frontend.console = &console;
  console.setScreenMode();
  console.positionCursor(3, 70);
  frontend.typeText("12345");  // "? " at 70-71, then 72..76
  frontend.typeText("6789");   // 77..80: the line now fills its row
  frontend.type(Key::character(code::kEnter));
  EXPECT_EQ(readNumberLine<float>(console, ""), 123456789.0f);
  EXPECT_EQ(frontend.seen.back(), (TextCursor{true, 3, 80, 15}));
}

}  // namespace
}  // namespace strav
