#include "console/line_editor.h"

#include <cctype>

namespace strav {
namespace {

constexpr std::size_t kTabWidth = 8;

bool isWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isFunctionKey(std::uint8_t scanCode) {
  return (scanCode >= scan::kF1 && scanCode <= scan::kF10) || scanCode == scan::kF11 ||
         scanCode == scan::kF12;
}

}  // namespace

struct LineEditor::KeyAction {
  std::uint8_t scanCode;
  EditOutcome (LineEditor::*handler)();
  bool keepsInsertMode;
};

const LineEditor::KeyAction LineEditor::kExtendedKeys[] = {
    {scan::kDelete, &LineEditor::handleDelete, true},
    {scan::kInsert, &LineEditor::handleInsert, true},
    {scan::kLeft, &LineEditor::handleLeft, false},
    {scan::kRight, &LineEditor::handleRight, false},
    {scan::kCtrlLeft, &LineEditor::handleWordLeft, false},
    {scan::kCtrlRight, &LineEditor::handleWordRight, false},
    {scan::kHome, &LineEditor::handleHome, false},
    {scan::kEnd, &LineEditor::handleEnd, false},
    {scan::kCtrlEnd, &LineEditor::handleEraseToEnd, false},
};

EditOutcome LineEditor::press(const Key& key) {
  if (key.isNone()) return EditOutcome::kContinue;
  if (key.isExtended()) return handleExtendedKey(key.code());
  return handleOrdinaryKey(key.code());
}

EditOutcome LineEditor::handleExtendedKey(std::uint8_t scanCode) {
  for (const KeyAction& action : kExtendedKeys) {
    if (action.scanCode != scanCode) continue;
    if (!action.keepsInsertMode) insertMode_ = false;
    return (this->*action.handler)();
  }
  return isFunctionKey(scanCode) ? EditOutcome::kContinue : EditOutcome::kRefused;
}

EditOutcome LineEditor::handleOrdinaryKey(std::uint8_t code) {
  switch (code) {
    case code::kEnter:
      return EditOutcome::kLineDone;
    case code::kCtrlC:
      return EditOutcome::kBreak;
    case code::kBackspace:
      return handleBackspace();
    case code::kTab:
      return handleTab();
    case code::kEscape:
      insertMode_ = false;
      return handleEraseLine();
    default:
      return handleCharacter(static_cast<char>(code));
  }
}

EditOutcome LineEditor::handleCharacter(char character) {
  const bool overwrites = !insertMode_ && cursor_ < text_.size();
  if (!overwrites && text_.size() >= kMaxLength) return EditOutcome::kRefused;
  if (overwrites) {
    text_[cursor_] = character;
  } else {
    text_.insert(cursor_, 1, character);
  }
  ++cursor_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleBackspace() {
  if (cursor_ == 0) return EditOutcome::kContinue;
  text_.erase(--cursor_, 1);
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleDelete() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleTab() {
  // Spaces, typed as characters, up to the next multiple of 8 characters.
  do {
    if (handleCharacter(' ') == EditOutcome::kRefused) return EditOutcome::kRefused;
  } while (cursor_ % kTabWidth != 0);
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleInsert() {
  insertMode_ = !insertMode_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleLeft() {
  if (cursor_ > 0) --cursor_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleRight() {
  if (cursor_ < text_.size()) ++cursor_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleWordLeft() {
  // To the first character of the word before the cursor.
  while (cursor_ > 0 && !isWordCharacter(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && isWordCharacter(text_[cursor_ - 1])) --cursor_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleWordRight() {
  // To the first character of the next word, or the end of the line.
  while (cursor_ < text_.size() && isWordCharacter(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && !isWordCharacter(text_[cursor_])) ++cursor_;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleHome() {
  cursor_ = 0;
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleEnd() {
  cursor_ = text_.size();
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleEraseToEnd() {
  text_.erase(cursor_);
  return EditOutcome::kContinue;
}

EditOutcome LineEditor::handleEraseLine() {
  text_.clear();
  cursor_ = 0;
  return EditOutcome::kContinue;
}

}  // namespace strav
