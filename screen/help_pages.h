#pragma once
// Three screen functions of the command loop: the help pages (F1), the key legend (F2) and the
// blanked screen (Ctrl+U). None of them touches the stub state.

#include <optional>

#include "console/console.h"
#include "console/run_end.h"

namespace strav {

/// The three information pages, printed in the colour in force. Space or Page Down turns to the
/// next page (3 turns back to 1); Esc or F7 leaves. Only a key's last code (Key::lastCode) is
/// looked at, so the letters Q (turn) and A (leave) act the same. On leaving, the default area is
/// cleared.
/// An end of the run that comes while a page is shown is returned at once.
[[nodiscard]] std::optional<RunEnd> showHelpPages(Console& console);

/// Key tags in colour 3 next to the input fields of the main screen; the colour is 7 afterwards.
void showKeyLegend(Console& console);

/// Clears the whole page and turns attribute 0 black until the next key press; that key stays
/// queued for the command loop. An end of the run that comes instead of the key is returned.
[[nodiscard]] std::optional<RunEnd> blankScreen(Console& console);

}  // namespace strav
