#pragma once
// Small prints of the command loop: a text at its cell, a run of cells cleared, a number printed
// into its template at the template's cell.

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/number_format.h"
#include "screen/screen_map.h"

namespace strav {

/// `text` printed from (row, column) in the colour in force, then a line end.
inline void printAt(Console& console, int row, int column, std::string_view text) {
  console.positionCursor(row, column);
  console.printText(text);
}

inline void printAt(Console& console, screen_map::Position at, std::string_view text) {
  printAt(console, at.row, at.column, text);
}

inline void clearCells(Console& console, const screen_map::Blanks& blanks) {
  printAt(console, blanks.row, blanks.column,
          std::string(static_cast<std::size_t>(blanks.count), ' '));
}

template <typename Number>
void printField(Console& console, const screen_map::FieldPrint& field, Number value) {
  console.positionCursor(field.row, field.column);
  printFormatted(console, field.numberTemplate, value);
}

}  // namespace strav
