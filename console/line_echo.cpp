#include "console/line_echo.h"

#include <algorithm>

#include "console/console.h"

namespace strav {
namespace {

constexpr int kLastColumn = kTextColumns;
constexpr int kScrolledOut = 0;

}  // namespace

LineEcho::LineEcho(Console& console)
    : console_(console), startColumn_(console.cursorColumn()), rows_{console.cursorRow()} {}

LineEcho::Place LineEcho::placeOf(std::size_t index) const {
  const std::size_t firstRowLength = static_cast<std::size_t>(kLastColumn + 1 - startColumn_);
  if (index < firstRowLength) return {0, startColumn_ + static_cast<int>(index)};
  const std::size_t rest = index - firstRowLength;
  return {1 + rest / kLastColumn, 1 + static_cast<int>(rest % kLastColumn)};
}

std::size_t LineEcho::rowEnd(std::size_t row) const {
  return static_cast<std::size_t>(kLastColumn + 1 - startColumn_) + row * kLastColumn;
}

void LineEcho::standAfterColumn80(int screenRow) {
  if (console_.cursorRow() == screenRow && console_.cursorColumn() == kLastColumn + 1) return;
  console_.positionCursor(screenRow, kLastColumn);
  const char shown = static_cast<char>(console_.page().cell(screenRow, kLastColumn).character);
  console_.printGlyphs(std::string(1, shown));
}

void LineEcho::addRowsUpTo(std::size_t row) {
  while (rows_.size() <= row) {
    standAfterColumn80(rows_.back());
    // A line end on the window's bottom row (or on row 30 below the window) scrolls the window:
    // the echo rows inside it move up one, the top one out of sight.
    const int top = console_.windowTop();
    const int bottom = console_.windowBottom();
    const int from = console_.cursorRow();
    const bool scrolls = from == bottom || (from == kTextRows && bottom < kTextRows);
    console_.lineEnd();
    if (scrolls) {
      for (int& screenRow : rows_) {
        if (screenRow < top || screenRow > bottom) continue;
        screenRow = screenRow == top ? kScrolledOut : screenRow - 1;
      }
    }
    rows_.push_back(console_.cursorRow());
  }
}

void LineEcho::show(const std::string& text) {
  const auto firstChange = std::mismatch(text.begin(), text.end(), shown_.begin(), shown_.end());
  std::size_t index = static_cast<std::size_t>(firstChange.first - text.begin());
  const std::size_t end = std::max(text.size(), shown_.size());
  // Characters no longer in the text are covered with spaces.
  std::string drawn = text;
  drawn.resize(end, ' ');
  while (index < end) {
    const Place place = placeOf(index);
    addRowsUpTo(place.row);
    const std::size_t pieceEnd = std::min(end, rowEnd(place.row));
    if (rows_[place.row] != kScrolledOut) {
      console_.positionCursor(rows_[place.row], place.column);
      console_.printGlyphs(std::string_view(drawn).substr(index, pieceEnd - index));
    }
    index = pieceEnd;
  }
  shown_ = text;
}

void LineEcho::showTypingCursorAt(std::size_t index) {
  const Place place = placeOf(index);
  if (place.row < rows_.size()) {
    if (rows_[place.row] != kScrolledOut) console_.showTextCursor(rows_[place.row], place.column);
    return;
  }
  if (rows_.back() != kScrolledOut) console_.showTextCursor(rows_.back(), kLastColumn);
}

void LineEcho::placeCursorAfterText() {
  const std::size_t count = shown_.size();
  const Place next = placeOf(count);
  const bool nextStartsARow = next.column == 1 && (count > 0 || next.row > 0);
  if (!nextStartsARow && next.row < rows_.size() && rows_[next.row] != kScrolledOut) {
    console_.positionCursor(rows_[next.row], next.column);
    return;
  }
  // The text (or the prompt before an empty one) ends in column 80: the cursor stands after it.
  const std::size_t lastRow = count == 0 ? 0 : placeOf(count - 1).row;
  if (rows_[lastRow] != kScrolledOut) {
    standAfterColumn80(rows_[lastRow]);
    return;
  }
  console_.positionCursor(console_.windowTop(), 1);  // the end of the text scrolled out of sight
}

}  // namespace strav
