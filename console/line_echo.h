#pragma once
// The typed line as the screen shows it: from the cell where typing began, continuing in column 1
// of the next row past column 80, the text window scrolling when the echo reaches its bottom.
// Each change redraws the echo from its first changed character on, in the colour in force.

#include <cstddef>
#include <string>
#include <vector>

namespace strav {

class Console;

class LineEcho {
 public:
  /// The echo begins at the console's cursor (column 81 when the prompt filled its row).
  explicit LineEcho(Console& console);

  /// Makes the screen show `text` instead of what it showed before.
  void show(const std::string& text);
  /// Leaves the console's cursor just after the shown text, where a printed text would follow it
  /// (column 81 when its last character stands in column 80).
  void placeCursorAfterText();
  /// Shows the typing cursor on the cell of the character at `index` (column 80 of the last row
  /// when that cell lies on a row the echo has not reached yet).
  void showTypingCursorAt(std::size_t index);

 private:
  struct Place {
    std::size_t row;  ///< index into rows_
    int column;
  };

  /// The cell of the character at `index` (row index may not exist yet).
  Place placeOf(std::size_t index) const;
  /// The index just past the last character of echo row `row`.
  std::size_t rowEnd(std::size_t row) const;
  /// Adds echo rows until `row` exists, by line ends from the end of the last one.
  void addRowsUpTo(std::size_t row);
  /// Puts the console's cursor in column 81 of screen row `screenRow` by drawing column 80 again.
  void standAfterColumn80(int screenRow);

  Console& console_;
  int startColumn_;
  /// The screen row of each row of the echo; 0 once scrolled out of the text window.
  std::vector<int> rows_;
  std::string shown_;
};

}  // namespace strav
