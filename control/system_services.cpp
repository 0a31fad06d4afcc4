#include "control/app.h"
#include "control/run_services.h"
#include "control/settings_file.h"
#include "screen/help_pages.h"

// The evaluation passes join when they are built; until then the redraw draws the screen alone.
#if __has_include("control/evaluation.h")
#include "control/evaluation.h"
#define STRAV_HAVE_EVALUATION 1
#else
#include "screen/main_screen.h"
#endif

namespace strav {
namespace {

class SystemServices final : public RunServices {
 public:
  void loadSettings(StubState& s) override { strav::loadSettings(s); }
  void saveSettings(const StubState& s) override { strav::saveSettings(s); }
#ifdef STRAV_HAVE_EVALUATION
  void redrawMainScreen(Console& console, StubState& s) override {
    strav::redrawMainScreen(console, s);
  }
  void recompute(Console& console, StubState& s) override {
    evaluateStub(console, s, EvaluationStart::atPicture);
  }
  void convert(Console& console, StubState& s) override {
    evaluateStub(console, s, EvaluationStart::atTermination);
  }
  void startSearch(Console& console, StubState& s) override {
    enterResonance(console, s);
  }
#else
  void redrawMainScreen(Console& console, StubState& s) override {
    drawMainScreen(console, s);
  }
  void recompute(Console&, StubState&) override {}
  void convert(Console&, StubState&) override {}
  void startSearch(Console&, StubState&) override {}
#endif
  void showHelpPages(Console& console) override {
    strav::showHelpPages(console);
  }
  void showKeyLegend(Console& console) override {
    strav::showKeyLegend(console);
  }
  void blankScreen(Console& console) override {
    strav::blankScreen(console);
  }
};

}  // namespace

RunServices& systemServices() {
  static SystemServices services;
  return services;
}

int runStrav(Console& console) {
  return runStrav(console, systemServices());
}

}  // namespace strav
