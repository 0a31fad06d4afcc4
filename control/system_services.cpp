#include "control/app.h"
#include "control/evaluation.h"
#include "control/run_services.h"
#include "control/settings_file.h"
#include "screen/help_pages.h"

namespace strav {
namespace {

class SystemServices final : public RunServices {
 public:
  void loadSettings(StubState& s) override { settings_.load(s); }
  void saveSettings(const StubState& s) override { settings_.save(s); }
  void redrawMainScreen(Console& console, StubState& s) override {
    strav::redrawMainScreen(console, s);
  }
  void recompute(Console& console, StubState& s) override {
    evaluateStub(console, s, EvaluationStart::atPicture);
  }
  void convert(Console& console, StubState& s) override {
    evaluateStub(console, s, EvaluationStart::atTermination);
  }
  void startSearch(Console& console, StubState& s) override { enterResonance(console, s); }
  std::optional<RunEnd> showHelpPages(Console& console) override {
    return strav::showHelpPages(console);
  }
  void showKeyLegend(Console& console) override { strav::showKeyLegend(console); }
  std::optional<RunEnd> blankScreen(Console& console) override {
    return strav::blankScreen(console);
  }

 private:
  SettingsFile settings_;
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
