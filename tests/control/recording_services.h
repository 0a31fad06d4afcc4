#pragma once
// Test support for the command loop and the run frame: services that record what was asked of
// them and raise a fault on a chosen call, and a screen reader for the console's text cells.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "control/run_services.h"
#include "console/console.h"

namespace strav {

class RecordingServices : public RunServices {
 public:
  /// Calls by name, in order: load, save, redraw, recompute, convert, search, help, legend, blank.
  std::vector<std::string> calls;
  /// name -> {call number (1 = first), fault message}: that call raises the fault.
  std::multimap<std::string, std::pair<int, std::string>> faults;
  /// What loadSettings reads into the state before it finishes (or faults).
  StubState stored = defaultStored();

  void loadSettings(StubState& s) override {
    s.Er = stored.Er, s.h = stored.h, s.t = stored.t, s.w1 = stored.w1, s.w2 = stored.w2;
    s.n = stored.n, s.l = stored.l, s.f = stored.f;
    s.C2 = stored.C2, s.X2 = stored.X2, s.L2 = stored.L2;
    setTerminationKindText(s, terminationKindText(stored));
    record("load");
  }
  void saveSettings(const StubState& s) override {
    record("save");
    saved = s;
  }
  void redrawMainScreen(Console&, StubState&) override { record("redraw"); }
  void recompute(Console&, StubState&) override { record("recompute"); }
  void convert(Console&, StubState&) override { record("convert"); }
  void startSearch(Console&, StubState&) override { record("search"); }
  std::optional<RunEnd> showHelpPages(Console&) override {
    record("help");
    return std::nullopt;
  }
  void showKeyLegend(Console&) override { record("legend"); }
  std::optional<RunEnd> blankScreen(Console&) override {
    record("blank");
    return std::nullopt;
  }

  StubState saved;

  static StubState defaultStored() {
    StubState s;
    setDefaultInputs(s);
    return s;
  }

 protected:
  /// Notes the call and raises the fault planned for it, if any.
  void record(const std::string& name) {
    calls.push_back(name);
    const int number = ++counts_[name];
    auto [first, last] = faults.equal_range(name);
    for (auto it = first; it != last; ++it) {
      if (it->second.first == number) throw Fault(it->second.second);
    }
  }

 private:
  std::map<std::string, int> counts_;
};

/// The text of `count` cells from (row, column).
inline std::string cellText(const Console& console, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) {
    text += static_cast<char>(console.page().cells[(row - 1) * kTextColumns + (c - 1)].character);
  }
  return text;
}

inline int cellColour(const Console& console, int row, int column) {
  return console.page().cells[(row - 1) * kTextColumns + (column - 1)].attribute;
}

}  // namespace strav
