#pragma once
// Reading back what the console shows: the characters and attributes of a run of text cells.

#include <string>

#include "console/page.h"

namespace strav {

/// The characters of `length` cells from (row, column).
inline std::string cellText(const Page& page, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(page.cell(row, c).character);
  }
  return text;
}

/// The characters of a whole row.
inline std::string rowText(const Page& page, int row) {
  return cellText(page, row, 1, kTextColumns);
}

/// True when every cell of the run shows `attribute`.
inline bool cellsInAttribute(const Page& page, int row, int column, int length, int attribute) {
  for (int c = column; c < column + length; ++c) {
    if (page.cell(row, c).attribute != attribute) return false;
  }
  return true;
}

}  // namespace strav
