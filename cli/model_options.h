#pragma once
// The line model of `strav calc` and its losses, from the parsed options.

#include <string>

#include "analysis/line_models/line_model.h"
#include "cli/option_parser.h"

namespace strav {

struct ModelOptions {
  LineModelKind model = LineModelKind::h75;
  LineSubstrate losses;  ///< tand, rho and rough as given (Er, h and t come from the inputs)
};

/// The model chosen and its losses; loss options with a lossless model are a UsageError.
ModelOptions modelOptionsFrom(const ParsedOptions& options);

}  // namespace strav
