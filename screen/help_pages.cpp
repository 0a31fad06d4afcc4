#include "screen/help_pages.h"

#include <optional>
#include <string_view>

#include "screen/help_texts.h"
#include "screen/screen_map.h"

namespace strav {
namespace {

enum class PageKey { kLeave, kTurn };

/// Reads keys until a paging key arrives; every other key is passed over.
OrEnd<PageKey> waitForPageKey(Console& console) {
  for (;;) {
    const OrEnd<Key> next = console.nextKey();
    if (next.ended()) return next.end();
    const Key key = next.value();
    const int last = key.lastCode();
    if (last == scan::kF7 || last == code::kEscape) return PageKey::kLeave;
    if (last == scan::kPageDown || key == Key::character(code::kSpace)) return PageKey::kTurn;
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

std::optional<RunEnd> showHelpPages(Console& console) {
  int page = 1;
  console.clearScreen(ClearArea::kViewport);
  console.clearScreen(ClearArea::kAll);
  for (;;) {
    printPage(console, page);
    const OrEnd<PageKey> pageKey = waitForPageKey(console);
    if (pageKey.ended()) return pageKey.end();
    if (pageKey == PageKey::kLeave) break;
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
  return std::nullopt;
}

void showKeyLegend(Console& console) {
  console.setColour(kKeyTagColour);
  for (const KeyTag& tag : kKeyTags) {
    console.positionCursor(tag.row, tag.column);
    console.printText(tag.text);
  }
  console.setColour(screen_map::kTextColour);
}

std::optional<RunEnd> blankScreen(Console& console) {
  console.clearScreen(ClearArea::kViewport);
  console.clearScreen(ClearArea::kAll);
  console.setPaletteEntry(screen_map::kBackgroundColour, kBlackPalette);
  // A run that ends here ends with the screen as it stands.
  if (const std::optional<RunEnd> end = console.waitForKey()) return end;
  console.setPaletteEntry(screen_map::kBackgroundColour, screen_map::kBackgroundPalette);
  return std::nullopt;
}

}  // namespace strav
