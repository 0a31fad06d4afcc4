#pragma once
// The screen's model as a stub engine: the core's own evaluation pass and resonance search on a
// record built from the stub, so every number is the single the screen shows, widened.

#include "analysis/stub_engine.h"
#include "calc/stub_state.h"

namespace strav {

/// The model table's entry "h75": the uniform line of analysis/line_models/h75_line_model.h and
/// the engine below.
const LineModelEntry& h75ModelEntry();

/// The record the screen would hold for the stub's inputs before its first pass (reactance mode,
/// the termination as entered, tuning step 1 mm): the singles of `spec` (see StubSpec::singles).
StubState screenRecordOf(const StubSpec& spec);

}  // namespace strav
