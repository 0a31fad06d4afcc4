#pragma once
// The fake front-end, ending its script as a real key source does: no key will ever come again
// (InputEnded), or the user asked from outside to end the run (ExitRequested).

#include "console/frontend.h"
#include "tests/console/fake_frontend.h"

namespace strav {

class ScriptFrontend : public FakeFrontend {
 public:
  bool endsWithExitRequest = false;
  void deliverKeys(KeyQueue& queue, KeyWait wait) override {
    try {
      FakeFrontend::deliverKeys(queue, wait);
    } catch (const KeysUsedUp&) {
      if (endsWithExitRequest) throw ExitRequested{};
      throw InputEnded{};
    }
  }
};

}  // namespace strav
