#pragma once
// The console's lower edge: how its page reaches a person (window, terminal) or a script
// (headless). The console knows nothing else of how it is shown.
//
// Call order: present() before any blocking read of the keyboard when the page has changed;
// deliverKeys() whenever the console reads the keyboard; restore() once, when the run ends.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "console/key_text.h"
#include "console/page.h"

namespace strav {

/// Keys typed and not yet read, oldest first.
class KeyQueue {
 public:
  void press(KeyText key);  ///< a new key press (counts towards pressCount)
  bool empty() const;
  KeyText take();  ///< the oldest key, or "" when none
  std::uint64_t pressCount() const { return presses_; }

 private:
  static constexpr std::size_t kCapacity = 1024;
  KeyText keys_[kCapacity];
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::uint64_t presses_ = 0;
};

/// How long deliverKeys may wait for a key press.
enum class KeyWait {
  kNo,        ///< take what has been typed; never wait (a poll)
  kUntilKey,  ///< the program is idle until a key arrives; wait a short while for one
  kNewPress,  ///< the program waits for a new press even though keys may be queued
};

/// Thrown out of deliverKeys when the user asks to end the run from outside the program's keys
/// (the window closed, SIGTERM): the app saves the settings as the exit command does.
struct ExitRequested {};

/// Thrown out of a waiting deliverKeys when no key will ever come again (a headless key script is
/// used up): the run ends with status 0 without saving.
struct InputEnded {};

class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Show the page as it stands.
  virtual void present(const Page& page) = 0;
  /// A short beep.
  virtual void beep() = 0;
  /// Hands key presses to `queue` (queue.press). With KeyWait::kNo it returns at once; otherwise
  /// it may block until a key arrives (a real front-end returns after a short timeout even without
  /// one, so the caller simply asks again).
  virtual void deliverKeys(KeyQueue& queue, KeyWait wait) = 0;
  /// Gives the display back as it was found at start.
  virtual void restore() = 0;
};

}  // namespace strav
