#include "frontends/headless/headless_frontend.h"

namespace strav {

void HeadlessFrontend::deliverKeys(KeyQueue& queue, KeyWait wait) {
  // A queued key is there to be read first, unless the program waits for a new press.
  if (!queue.empty() && wait != KeyWait::kNewPress) return;
  if (next_ == script_.size()) {
    if (wait == KeyWait::kNo) return;
    throw InputEnded{};
  }
  queue.press(script_[next_++]);
}

}  // namespace strav
