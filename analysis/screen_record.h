#pragma once
// The screen's record through one run of `strav calc --state`: the pass of reactance mode at f
// and, on request, the entry into resonance mode with its search, exactly as the screen runs
// them, with the search's trials; a fault of the screen's arithmetic as a Failure with its text.

#include <optional>
#include <utility>
#include <vector>

#include "analysis/stub_engine.h"
#include "calc/stub_state.h"

namespace strav {

struct ScreenRecordRun {
  StubState record;              ///< after the pass (and the search)
  bool searched = false;         ///< the search ran
  std::optional<float> fres;     ///< the converged frequency as the search shows it
  bool walkBoundReached = false;  ///< the search ended at its bound of walks
  std::vector<std::pair<float, float>> trials;  ///< [f, X1] of each walk of the search
};

/// The record the screen would hold for the stub's inputs (screenRecordOf), through the run.
/// Any inputs the record can hold: a zero or negative n, an Er below 1 meet the screen's own
/// faults or results.
Outcome<ScreenRecordRun> runScreenRecord(const StubSpec& spec, bool resonance);

}  // namespace strav
