#pragma once
// `strav calc --model hjkj` without a sweep or solve: the lossy walk at f (and, with
// --resonance, the series resonance with the load following f, and its Q) as one JSON object.

#include <string>
#include <vector>

#include "analysis/lossy_walk.h"
#include "calc/stub_state.h"
#include "cli/model_options.h"

namespace strav {

/// The inputs that the lossy model cannot take, as sentences (the frequency too when `checkF`).
std::vector<std::string> lossyInputErrors(const LossyStub& stub, float f, bool checkF);

/// Prints the object; returns the exit status (0).
int runLossyCalc(const StubState& inputs, const ModelOptions& model, bool resonance);

}  // namespace strav
