#pragma once
// A front-end that shows nothing and hands out the keys it is given: the screen work of a pass is
// measured on the real console without a display.

#include <deque>

#include "console/frontend.h"

namespace strav {

class BenchFrontend : public Frontend {
 public:
  void type(const KeyText& key) { keys_.push_back(key); }
  void present(const Page&) override {}
  void beep() override {}
  void deliverKeys(KeyQueue& queue, KeyWait wait) override {
    if (keys_.empty()) {
      if (wait == KeyWait::kNo) return;
      throw InputEnded{};
    }
    if (!queue.empty() && wait != KeyWait::kNewPress) return;
    queue.press(keys_.front());
    keys_.pop_front();
  }
  void restore() override {}

 private:
  std::deque<KeyText> keys_;
};

}  // namespace strav
