#include "control/start_check.h"

#include <memory>

#include "base/fault.h"
#include "console/console.h"
#include "console/frontend.h"
#include "control/evaluation.h"

namespace strav {
namespace {

/// A console's lower edge that shows nothing and has no keys: the first screen never reads any.
class UnseenFrontend final : public Frontend {
 public:
  void present(const Page&) override {}
  void beep() override {}
  std::optional<RunEnd> deliverKeys(KeyQueue&, KeyWait) override { return RunEnd::kInputEnded; }
  void restore() override {}
};

}  // namespace

void giveBackEnteredValue(StubState& s) {
  switch (s.terminationKind) {
    case TerminationKind::kC:
      s.enteredC = s.C2;
      break;
    case TerminationKind::kL:
      s.enteredL = s.L2;
      break;
    case TerminationKind::kX:
      s.enteredX = s.X2;
      break;
    case TerminationKind::kNone:
      break;
  }
}

std::optional<std::string> faultAtStart(const StubInputs& stored) {
  StubState s;
  static_cast<StubInputs&>(s) = stored;
  giveBackEnteredValue(s);
  UnseenFrontend frontend;
  // The page is large for a stack (the web build's is small): the console lives on the heap.
  const auto console = std::make_unique<Console>(frontend);
  try {
    console->setScreenMode();
    redrawMainScreen(*console, s);
  } catch (const Fault& fault) {
    return std::string(fault.what());
  }
  return std::nullopt;
}

}  // namespace strav
