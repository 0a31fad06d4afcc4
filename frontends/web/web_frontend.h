#pragma once
// The browser front-end: the console's page in the page's canvas, keys from its keyboard events,
// the beep as a Web Audio tone. It waits by yielding to the browser (Asyncify), so the program's
// command loop keeps its shape.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/frontend.h"

namespace strav::web {

/// What a screen reader is told of a page once it is shown (empty: nothing new to say).
using SpokenText = std::function<std::string(const Page&)>;

class WebFrontend final : public Frontend {
 public:
  explicit WebFrontend(SpokenText spoken = {}) : spoken_(std::move(spoken)) {}

  /// Draws the page into the canvas when it changed since it was last drawn, and gives the page
  /// its cells as text (for assistive technology) with what is to be announced.
  void present(const Page& page) override;
  void beep() override;
  /// Hands over the keys the page has taken; waiting yields to the browser until a key comes
  /// or a short while has passed. A fresh start asked by the page (a settings file loaded from
  /// disk) ends the run without saving, as keys that will never come: RunEnd::kInputEnded.
  [[nodiscard]] std::optional<RunEnd> deliverKeys(KeyQueue& queue, KeyWait wait) override;
  void restore() override {}

 private:
  SpokenText spoken_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t shownVersion_ = 0;
  bool hasPicture_ = false;
};

/// Keys the page has taken and the program has not yet been handed (filled from the keydown
/// handler, between the program's waits).
std::vector<Key>& pendingKeys();

/// Set by the page to end the run without saving so that it starts again.
bool& restartAsked();

}  // namespace strav::web
