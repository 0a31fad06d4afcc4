#pragma once
// Browser keyboard events as the console's keys. A keydown event names its key by meaning on
// the user's layout (KeyboardEvent.key): a named key ("Enter", "ArrowLeft", "F7") or the
// character the key types ("a", "E", "§"). No browser code here, so it is tested natively.

#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav::web {

/// What a keydown event carries that the keys depend on.
struct KeyEvent {
  std::string_view key;  ///< KeyboardEvent.key
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  ///< getModifierState("AltGraph"): the key types a character
  bool meta = false;      ///< the system's shortcuts (Command, Windows key): never the program's
};

struct KeyDecision {
  std::vector<Key> keys;         ///< for the program, in order (none: the event is not ours)
  bool keepFromBrowser = false;  ///< the page stops the browser's own use of the key
};

/// The keys of a keydown event and whether the browser must not act on it. F11 stays the
/// browser's (full screen), as it stays the window's; the function keys other than F1, F2 and F7
/// and Ctrl with a letter other than U and C reach the program but keep their browser use.
[[nodiscard]] KeyDecision keysOfKeyEvent(const KeyEvent& event);

}  // namespace strav::web
