#include "screen/main_screen.h"

#include <string>

#include "console/number_format.h"
#include "screen/screen_map.h"

namespace strav {

namespace map = screen_map;

namespace {

void printAt(Console& console, int row, int column, std::string_view text) {
  console.positionCursor(row, column);
  console.printText(text);
}

template <typename Number>
void printFieldAt(Console& console, const map::FieldPrint& field, Number value) {
  console.positionCursor(field.row, field.column);
  printFormatted(console, field.numberTemplate, value);
}

/// One character in every column of a row, each printed with its own line end.
void fillRow(Console& console, int row, unsigned char character) {
  const std::string text(1, static_cast<char>(character));
  for (int column = 1; column <= kTextColumns; ++column) printAt(console, row, column, text);
}

void printFringingFlag(Console& console, const StubState& state) {
  if (state.fringingOn) {
    console.setColour(map::kHighlightColour);
    printAt(console, map::kFringingFlag.row, map::kFringingFlag.column, map::kFringingOnText);
    console.setColour(map::kTextColour);
  } else {
    console.setColour(map::kTextColour);
    printAt(console, map::kFringingFlag.row, map::kFringingFlag.column, map::kFringingOffText);
  }
}

}  // namespace

void drawFrame(Console& console) {
  // The legend's line end scrolls the text window of rows 1 to 29 once; the screen has just been
  // cleared, so the rows that move are blank.
  console.positionCursor(map::kLegend.row, map::kLegend.column);
  console.setColour(map::kLegendColour);
  console.printText(map::kLegend.text);

  // The rule is printed with row 29 inside the window, so its line ends move down, not scroll.
  console.setTextWindow(1, kTextRows);
  console.setColour(map::kHighlightColour);
  fillRow(console, map::kRuleRow, map::kRuleCharacter);

  console.setTextWindow(map::kTextWindowTop, map::kTextWindowBottom);
  fillRow(console, map::kTitleRow, map::kTitleShade);

  console.setColour(map::kLegendColour);
  printAt(console, map::kTitle.row, map::kTitle.column, map::kTitle.text);

  console.setColour(map::kTextColour);
  printAt(console, map::kInputHeading.row, map::kInputHeading.column, map::kInputHeading.text);
  printAt(console, map::kResultsHeading.row, map::kResultsHeading.column,
          map::kResultsHeading.text);
}

void drawMainScreen(Console& console, const StubState& state) {
  console.clearScreen(ClearArea::kViewport);
  console.clearScreen(ClearArea::kAll);
  console.setPaletteEntry(map::kBackgroundColour, map::kBackgroundPalette);
  console.setPaletteEntry(map::kHighlightColour, map::kHighlightPalette);
  console.setPaletteEntry(map::kLegendColour, map::kLegendPalette);
  drawFrame(console);
  printFringingFlag(console, state);

  console.setColour(map::kTextColour);
  printFieldAt(console, map::kErField, state.Er);
  printFieldAt(console, map::kHField, state.h);
  printFieldAt(console, map::kTField, state.t);
  printFieldAt(console, map::kW1Field, state.w1);
  printFieldAt(console, map::kW2Field, state.w2);
  printFieldAt(console, map::kLField, state.l);
  printFieldAt(console, map::kNField, state.n);
  printFieldAt(console, map::kFField, state.f);
}

}  // namespace strav
