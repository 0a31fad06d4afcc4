#pragma once
// The lines that name a stub in the files written of it (Touchstone comments, plot captions):
// the program's version, the line model, the substrate, the strip, the termination, the open-end
// extension and the losses.

#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "calc/stub_state.h"

namespace strav {

/// `s` holds the inputs (its termination as entered); `losses` the loss options (ignored for
/// the lossless h75). One line each, without a comment mark.
std::vector<std::string> describeStub(const StubState& s, LineModelKind model,
                                      const LineSubstrate& losses);

}  // namespace strav
