#include "frontends/headless/headless_frontend.h"

namespace strav {

void HeadlessFrontend::typeText(std::string_view text) {
  for (char c : text) type(Key::character(static_cast<std::uint8_t>(c)));
}

std::optional<RunEnd> HeadlessFrontend::deliverKeys(KeyQueue& queue, KeyWait wait) {
  // A queued key is there to be read first, unless the program waits for a new press.
  if (!queue.empty() && wait != KeyWait::kNewPress) return std::nullopt;
  if (next_ == script_.size()) {
    if (wait == KeyWait::kNo) return std::nullopt;
    return scriptEnd_;
  }
  queue.press(script_[next_++]);
  return std::nullopt;
}

}  // namespace strav
