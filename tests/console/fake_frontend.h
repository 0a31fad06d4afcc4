#pragma once
// A front-end for tests: keys come from a list, each pressed when the console reads the keyboard
// with an empty queue (or waits for a new press); beeps and presents are counted. When the list is
// used up, a read that would wait throws KeysUsedUp, so a test never hangs.

#include <deque>
#include <initializer_list>

#include "console/frontend.h"

namespace strav {

struct KeysUsedUp {};

class FakeFrontend : public Frontend {
 public:
  FakeFrontend() = default;
  FakeFrontend(std::initializer_list<KeyText> keys) : keys_(keys) {}

  void type(const KeyText& key) { keys_.push_back(key); }
  void typeText(const std::string& text) {
    for (char c : text) keys_.push_back(KeyText(1, c));
  }

  void present(const Page&) override { ++presents; }
  void beep() override { ++beeps; }
  void deliverKeys(KeyQueue& queue, KeyWait wait) override {
    if (!queue.empty() && wait != KeyWait::kNewPress) return;
    if (keys_.empty()) {
      if (wait == KeyWait::kNo) return;
      throw KeysUsedUp{};
    }
    queue.press(keys_.front());
    keys_.pop_front();
  }
  void restore() override { ++restores; }

  int presents = 0;
  int beeps = 0;
  int restores = 0;

 private:
  std::deque<KeyText> keys_;
};

}  // namespace strav
