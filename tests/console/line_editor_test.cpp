#include "console/line_editor.h"
#include "tests/console/test_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace strav {
namespace {

const Key kEnter = Key::character(code::kEnter);
const Key kBackspace = Key::character(code::kBackspace);
const Key kTab = Key::character(code::kTab);
const Key kEscape = Key::character(code::kEscape);
const Key kDelete = Key::extended(scan::kDelete);
const Key kInsert = Key::extended(scan::kInsert);
const Key kLeft = Key::extended(scan::kLeft);
const Key kRight = Key::extended(scan::kRight);
const Key kHome = Key::extended(scan::kHome);
const Key kEnd = Key::extended(scan::kEnd);
const Key kCtrlLeft = Key::extended(scan::kCtrlLeft);
const Key kCtrlRight = Key::extended(scan::kCtrlRight);
const Key kCtrlEnd = Key::extended(scan::kCtrlEnd);

class LineEditorTest : public ::testing::Test {
 protected:
  void type(const std::string& text) {
    for (char c : text) ASSERT_EQ(editor.press(keyOf(c)), EditOutcome::kContinue);
  }
  void press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) editor.press(key);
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
    Key key;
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
  EXPECT_EQ(editor.press(Key::character('2')), EditOutcome::kRefused);
  EXPECT_EQ(editor.press(kTab), EditOutcome::kRefused);
  press({kInsert, kHome});
  EXPECT_EQ(editor.press(Key::character('2')), EditOutcome::kContinue)
      << "overwriting does not grow it";
  press({kInsert});
  EXPECT_EQ(editor.press(Key::character('3')), EditOutcome::kRefused);
  EXPECT_EQ(editor.text(), "2" + std::string(LineEditor::kMaxLength - 1, '1'));
}

TEST_F(LineEditorTest, OutcomesOfTheOtherKeys) {
  struct KeyCase {
    Key key;
    EditOutcome outcome;
    const char* text;  // the line after "ab" and the key
  };
  const std::vector<KeyCase> cases = {
      {kEnter, EditOutcome::kLineDone, "ab"},
      {Key::character(code::kCtrlC), EditOutcome::kBreak, "ab"},
      {Key::extended(scan::kF1), EditOutcome::kContinue, "ab"},
      {Key::extended(scan::kF10), EditOutcome::kContinue, "ab"},
      {Key::extended(scan::kF12), EditOutcome::kContinue, "ab"},
      {Key::extended(scan::kUp), EditOutcome::kRefused, "ab"},
      {Key::extended(scan::kPageDown), EditOutcome::kRefused, "ab"},
      {Key::extended(scan::altLetter('y')), EditOutcome::kRefused, "ab"},
      {Key::character(code::kCtrlU), EditOutcome::kContinue, "ab\x15"},
      {Key::character(0xB0), EditOutcome::kContinue, "ab\xB0"},
      {Key::character(7), EditOutcome::kContinue, "ab\x07"},  // control codes are typed too
      {Key::character(12), EditOutcome::kContinue, "ab\x0C"},
      {Key::character(29), EditOutcome::kContinue, "ab\x1D"},
  };
  for (const KeyCase& c : cases) {
    LineEditor fresh;
    fresh.press(Key::character('a'));
    fresh.press(Key::character('b'));
    EXPECT_EQ(fresh.press(c.key), c.outcome) << "key code " << c.key.lastCode();
    EXPECT_EQ(fresh.text(), c.text) << "key code " << c.key.lastCode();
  }
}

}  // namespace
}  // namespace strav
