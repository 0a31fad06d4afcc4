#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace strav {
namespace {

const KeyText kEnter = characterKey(code::kEnter);
const KeyText kBackspace = characterKey(code::kBackspace);
const KeyText kTab = characterKey(code::kTab);
const KeyText kEscape = characterKey(code::kEscape);
const KeyText kDelete = extendedKey(scan::kDelete);
const KeyText kInsert = extendedKey(scan::kInsert);
const KeyText kLeft = extendedKey(scan::kLeft);
const KeyText kRight = extendedKey(scan::kRight);
const KeyText kHome = extendedKey(scan::kHome);
const KeyText kEnd = extendedKey(scan::kEnd);
const KeyText kCtrlLeft = extendedKey(scan::kCtrlLeft);
const KeyText kCtrlRight = extendedKey(scan::kCtrlRight);
const KeyText kCtrlEnd = extendedKey(scan::kCtrlEnd);

class LineEditorTest : public ::testing::Test {
 protected:
  void type(const std::string& text) {
    for (char c : text) ASSERT_EQ(editor.press(KeyText(1, c)), EditOutcome::kContinue);
  }
  void press(std::initializer_list<KeyText> keys) {
    for (const KeyText& key : keys) editor.press(key);
  }

  LineEditor editor;
};

TEST_F(LineEditorTest, TypesInOverwriteModeAtFirst) {
  type("12345");
  press({kHome, kRight});
  type("ab");
  EXPECT_EQ(editor.text(), "1ab45");
  EXPECT_EQ(editor.cursor(), 3u);
  EXPECT_FALSE(editor.insertMode());
}

TEST_F(LineEditorTest, InsertModeTogglesAndEndsWithAMovingKey) {
  type("125");
  press({kLeft, kInsert});
  type("34");
  EXPECT_EQ(editor.text(), "12345");
  EXPECT_TRUE(editor.insertMode());
  // Backspace, Del and Tab keep insert mode; a cursor key ends it.
  press({kBackspace, kDelete, kTab});
  EXPECT_TRUE(editor.insertMode());
  press({kRight});
  EXPECT_FALSE(editor.insertMode());
  press({kInsert, kEscape});
  EXPECT_FALSE(editor.insertMode());
  press({kInsert});
  type("9");
  EXPECT_TRUE(editor.insertMode()) << "typing keeps insert mode";
}

TEST_F(LineEditorTest, DeletingKeys) {
  type("abcdef");
  press({kLeft, kLeft, kBackspace});  // deletes "d"
  EXPECT_EQ(editor.text(), "abcef");
  EXPECT_EQ(editor.cursor(), 3u);
  press({kDelete});  // deletes "e"
  EXPECT_EQ(editor.text(), "abcf");
  press({kLeft, kCtrlEnd});
  EXPECT_EQ(editor.text(), "ab");
  press({kHome, kBackspace, kEnd, kDelete});  // nothing to delete at either end
  EXPECT_EQ(editor.text(), "ab");
  press({kEscape});
  EXPECT_EQ(editor.text(), "");
  EXPECT_EQ(editor.cursor(), 0u);
}

TEST_F(LineEditorTest, CursorStaysWithinTheLine) {
  type("ab");
  press({kRight, kRight});
  EXPECT_EQ(editor.cursor(), 2u);
  press({kHome, kLeft});
  EXPECT_EQ(editor.cursor(), 0u);
  press({kEnd});
  EXPECT_EQ(editor.cursor(), 2u);
}

TEST_F(LineEditorTest, WordMoves) {
  type("12 e-3  xy");
  struct Step {
    KeyText key;
    std::size_t cursor;
  };
  const std::vector<Step> steps = {
      {kCtrlLeft, 8},  {kCtrlLeft, 5},  {kCtrlLeft, 3},  {kCtrlLeft, 0},   {kCtrlLeft, 0},
      {kCtrlRight, 3}, {kCtrlRight, 5}, {kCtrlRight, 8}, {kCtrlRight, 10},
  };
  for (const Step& step : steps) {
    editor.press(step.key);
    EXPECT_EQ(editor.cursor(), step.cursor);
  }
}

TEST_F(LineEditorTest, TabTypesSpacesToTheNextMultipleOfEight) {
  type("123");
  press({kTab});
  EXPECT_EQ(editor.text(), "123     ");
  press({kTab});
  EXPECT_EQ(editor.text(), std::string("123") + std::string(13, ' '));
  press({kHome, kTab});  // overwrite mode: spaces over the text
  EXPECT_EQ(editor.cursor(), 8u);
  EXPECT_EQ(editor.text().size(), 16u);
}

TEST_F(LineEditorTest, LineEndsAtMaximumLength) {
  type(std::string(LineEditor::kMaxLength, '1'));
  EXPECT_EQ(editor.press(characterKey('2')), EditOutcome::kRefused);
  EXPECT_EQ(editor.press(kTab), EditOutcome::kRefused);
  press({kInsert, kHome});
  EXPECT_EQ(editor.press(characterKey('2')), EditOutcome::kContinue)
      << "overwriting does not grow it";
  press({kInsert});
  EXPECT_EQ(editor.press(characterKey('3')), EditOutcome::kRefused);
  EXPECT_EQ(editor.text(), "2" + std::string(LineEditor::kMaxLength - 1, '1'));
}

TEST_F(LineEditorTest, OutcomesOfTheOtherKeys) {
  struct KeyCase {
    KeyText key;
    EditOutcome outcome;
    const char* text;  // the line after "ab" and the key
  };
  const std::vector<KeyCase> cases = {
      {kEnter, EditOutcome::kLineDone, "ab"},
      {characterKey(code::kCtrlC), EditOutcome::kBreak, "ab"},
      {extendedKey(scan::kF1), EditOutcome::kContinue, "ab"},
      {extendedKey(scan::kF10), EditOutcome::kContinue, "ab"},
      {extendedKey(scan::kF12), EditOutcome::kContinue, "ab"},
      {extendedKey(scan::kUp), EditOutcome::kRefused, "ab"},
      {extendedKey(scan::kPageDown), EditOutcome::kRefused, "ab"},
      {extendedKey(scan::altLetter('y')), EditOutcome::kRefused, "ab"},
      {characterKey(code::kCtrlU), EditOutcome::kContinue, "ab\x15"},
      {characterKey(0xB0), EditOutcome::kContinue, "ab\xB0"},
      {characterKey(7), EditOutcome::kContinue, "ab\x07"},  // control codes are typed too
      {characterKey(12), EditOutcome::kContinue, "ab\x0C"},
      {characterKey(29), EditOutcome::kContinue, "ab\x1D"},
  };
  for (const KeyCase& c : cases) {
    LineEditor fresh;
    fresh.press(characterKey('a'));
    fresh.press(characterKey('b'));
    EXPECT_EQ(fresh.press(c.key), c.outcome) << "key code " << lastCode(c.key);
    EXPECT_EQ(fresh.text(), c.text) << "key code " << lastCode(c.key);
  }
}

}  // namespace
}  // namespace strav
