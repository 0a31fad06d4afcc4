#include "screen/help_pages.h"

#include <string_view>

#include "screen/help_texts.h"
#include "screen/screen_map.h"

namespace strav {
namespace {

enum class PageKey { kLeave, kTurn };

/// Polls until a paging key arrives; every other key is passed over.
PageKey waitForPageKey(Console& console) {
  for (;;) {
    const KeyText key = console.pollKey();
    if (key.empty()) {
      console.idle();
      continue;
    }
    const int last = lastCode(key);
    if (last == scan::kF7 || last == code::kEscape) return PageKey::kLeave;
    if (last == scan::kPageDown || key == characterKey(code::kSpace)) return PageKey::kTurn;
  }
}

void printPage(Console& console, int page) {
  console.positionCursor(kHelpFirstRow, 1);
  for (std::string_view text : helpPageTexts(page)) console.printText(text);
}

// Tags beside the main screen's input labels. Each covers three cells: the two leading spaces of
// a label (and, on rows 13 to 15, the termination marker in column 4).
struct KeyTag {
  int row, column;
  std::string_view text;
};
constexpr KeyTag kKeyTags[] = {
    {5, 3, "<e>"},  {6, 3, "<h>"},  {7, 3, "<t>"},   {9, 3, "<1>"},
    {10, 3, "<2>"}, {11, 3, "<l>"}, {13, 3, "<o>"},  {14, 3, "<o>"},
    {15, 3, "<o>"}, {9, 29, "<f>"}, {11, 29, "<n>"}, {13, 55, "<c> toggles Cf on/off"},
};
constexpr int kKeyTagColour = 3;

// Attribute 0 is dark blue on the main screen; black only while the screen is blanked.
constexpr long kBlackPalette = 0;

}  // namespace

void showHelpPages(Console& console) {
  int page = 1;
  console.clearScreen(ClearArea::kViewport);
  console.clearScreen(ClearArea::kAll);
  for (;;) {
    printPage(console, page);
    if (waitForPageKey(console) == PageKey::kLeave) break;
    page = page % kHelpPageCount + 1;
    // Page 1 clears the picture's viewport first; the others the whole page first.
    if (page == 1) {
      console.clearScreen(ClearArea::kViewport);
      console.clearScreen(ClearArea::kAll);
    } else {
      console.clearScreen(ClearArea::kAll);
      console.clearScreen(ClearArea::kViewport);
    }
  }
  console.clearScreen(ClearArea::kDefault);
}

void showKeyLegend(Console& console) {
  console.setColour(kKeyTagColour);
  for (const KeyTag& tag : kKeyTags) {
    console.positionCursor(tag.row, tag.column);
    console.printText(tag.text);
  }
  console.setColour(screen_map::kTextColour);
}

void blankScreen(Console& console) {
  console.clearScreen(ClearArea::kViewport);
  console.clearScreen(ClearArea::kAll);
  console.setPaletteEntry(screen_map::kBackgroundColour, kBlackPalette);
  console.waitForKey();
  console.setPaletteEntry(screen_map::kBackgroundColour, screen_map::kBackgroundPalette);
}

}  // namespace strav
