#pragma once
// The lines that name a stub in the files written of it (Touchstone comments, plot captions):
// the program's version, the line model, the substrate, the strip, the termination, the open-end
// extension and the losses.

#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

/// One line each, without a comment mark; the numbers as the engine computes with them.
std::vector<std::string> describeStub(const StubEngine& engine);

}  // namespace strav
