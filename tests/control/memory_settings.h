#pragma once
// Test support for the command loop and the run frame: a settings store that keeps the file's
// bytes in memory (read and written as strav1.dat is) and can be told to fail a save, and readers
// of the console's text cells.

#include <map>
#include <optional>
#include <string>

#include "base/fault.h"
#include "calc/stub_state.h"
#include "console/console.h"
#include "control/settings_file.h"
#include "control/settings_store.h"

namespace strav {

class MemorySettings final : public SettingsStore {
 public:
  /// The file's bytes; none: there is no file.
  std::optional<std::string> bytes;
  /// Save number (1 = the first) -> the fault's message: that save fails.
  std::map<int, std::string> failingSaves;
  int loads = 0;
  int saves = 0;  ///< saves tried, failed ones included
  /// The record of the last save that succeeded.
  StubState saved;

  /// A store holding the line of `stored`.
  static MemorySettings holding(const StubState& stored) {
    MemorySettings settings;
    settings.bytes = settingsLine(stored);
    return settings;
  }
  /// The defaults' record, with no termination.
  static StubState defaultStored() {
    StubState s;
    setDefaultInputs(s);
    return s;
  }

  void load(StubState& s) override {
    ++loads;
    if (!bytes) raiseFault(fault_text::kFileNotFound);
    readSettingsText(*bytes, s);
  }
  void save(const StubState& s) override {
    ++saves;
    if (const auto failing = failingSaves.find(saves); failing != failingSaves.end())
      throw Fault(failing->second);
    bytes = settingsLine(s);
    saved = s;
  }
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
