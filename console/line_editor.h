#pragma once
// The editing of one typed line: the text, the cursor and the insert mode, changed key by key.
// Pure: what reaches the screen (echo, beep, line end) is the line input's business.

#include <cstddef>
#include <string>

#include "console/key.h"

namespace strav {

/// What a key press asks of the line input.
enum class EditOutcome {
  kContinue,  ///< edited, moved or ignored: read the next key
  kRefused,   ///< nothing done: sound a beep
  kLineDone,  ///< Enter: the line is complete
  kBreak,     ///< Ctrl+C: the run is to end
};

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  EditOutcome press(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insertMode_; }

 private:
  struct KeyAction;
  static const KeyAction kExtendedKeys[];

  EditOutcome handleExtendedKey(std::uint8_t scanCode);
  EditOutcome handleOrdinaryKey(std::uint8_t code);
  // One small handler per editing key.
  EditOutcome handleCharacter(char character);
  EditOutcome handleBackspace();
  EditOutcome handleDelete();
  EditOutcome handleTab();
  EditOutcome handleInsert();
  EditOutcome handleLeft();
  EditOutcome handleRight();
  EditOutcome handleWordLeft();
  EditOutcome handleWordRight();
  EditOutcome handleHome();
  EditOutcome handleEnd();
  EditOutcome handleEraseToEnd();
  EditOutcome handleEraseLine();

  std::string text_;
  std::size_t cursor_ = 0;
  bool insertMode_ = false;
};

}  // namespace strav
