#pragma once
// Where a run keeps its twelve values from one run to the next: strav1.dat in the current folder
// (SettingsFile), or whatever stands in for it (the tests keep the bytes in memory).

#include "calc/stub_state.h"

namespace strav {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// Reads the stored values into `s`, each as soon as it is read. A fault when there are none or
  /// they cannot be read ("File not found", "Input past end of file", ...); what was read before
  /// it stays in `s`.
  virtual void load(StubState& s) = 0;
  /// Replaces the stored values with those of `s`. A fault, with the reason as its message, when
  /// they cannot be stored; what was stored is then left as it was.
  virtual void save(const StubState& s) = 0;
};

}  // namespace strav
