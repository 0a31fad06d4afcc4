#pragma once
// `strav calc --state`: the screen's whole record after the pass (and the resonance search), under
// the record's own names, with the search's walks and trials.

#include "analysis/stub_engine.h"

namespace strav {

/// Runs the screen's pass on the record of `stub` (and with `resonance` its search), prints the
/// record; returns the exit status (1 after a fault of the pass).
int printScreenRecord(const StubSpec& stub, bool resonance);

}  // namespace strav
