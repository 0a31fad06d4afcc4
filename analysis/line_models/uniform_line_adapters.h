#pragma once
// What the line models' own recipes (models.h) and the uniform-line interface share: the one
// substrate record in the other's shape, and a recipe's properties as a uniform line.

#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "analysis/line_models/uniform_line_model.h"

namespace strav::line_detail {

LineSubstrate lineSubstrateOf(const Substrate& substrate);

/// The properties at f as a uniform line (Zc and gamma with the losses); a failure naming the
/// model when some number is not finite.
Outcome<UniformLine> uniformLineOf(const LineProperties& properties, double f_MHz,
                                   const std::string& model);

}  // namespace strav::line_detail
