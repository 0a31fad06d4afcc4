#pragma once
// Three screen functions of the command loop: the help pages (F1), the key legend (F2) and the
// blanked screen (Ctrl+U). None of them touches the stub state.

#include "console/console.h"

namespace strav {

/// The three information pages, printed in the colour in force. Space or Page Down turns to the
/// next page (3 turns back to 1); Esc or F7 leaves. Only the last character of a key text is looked
/// at, so the letters Q (turn) and A (leave) act the same. On leaving, the default area is cleared.
void showHelpPages(Console& console);

/// Key tags in colour 3 next to the input fields of the main screen; the colour is 7 afterwards.
void showKeyLegend(Console& console);

/// Clears the whole page and turns attribute 0 black until the next key press; that key stays
/// queued for the command loop.
void blankScreen(Console& console);

}  // namespace strav
