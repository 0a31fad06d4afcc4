#pragma once
// The console's lower edge: how its page reaches a person (window, terminal) or a script
// (headless). The console knows nothing else of how it is shown.
//
// Call order: present() before any blocking read of the keyboard when the page has changed;
// deliverKeys() whenever the console reads the keyboard; restore() once, when the run ends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "console/key.h"
#include "console/page.h"
#include "console/run_end.h"

namespace strav {

/// Keys typed and not yet read, oldest first.
class KeyQueue {
 public:
  void press(Key key);  ///< a new key press (counts towards pressCount)
  bool empty() const;
  Key take();  ///< the oldest key, or no key when none is queued
  std::uint64_t pressCount() const { return presses_; }

 private:
  static constexpr std::size_t kCapacity = 1024;
  Key keys_[kCapacity];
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

class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Show the page as it stands.
  virtual void present(const Page& page) = 0;
  /// A short beep.
  virtual void beep() = 0;
  /// Hands key presses to `queue` (queue.press). With KeyWait::kNo it returns at once; otherwise
  /// it may block until a key arrives (a real front-end returns after a short timeout even without
  /// one, so the caller simply asks again). Returns the end of the run when one came from outside
  /// the program's keys (the window's close, a stop signal, a key script used up), else nothing.
  [[nodiscard]] virtual std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) = 0;
  /// Gives the display back as it was found at start.
  virtual void restore() = 0;
};

}  // namespace strav
