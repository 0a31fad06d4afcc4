#pragma once
// The line model options of `strav calc`: --model h75|hjkj and the losses of the lossy model.

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

struct ModelOptions {
  const LineModelEntry* model = lineModels().front();
  Substrate losses;  ///< tand, rho and rough as given (Er, h and t come from the inputs)
  bool lossesGiven = false;
};

/// A mistake in these options: the message for the user (exit status 2).
class ModelUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Removes --model, --tand, --rho and --rough (and their values) from `args`, leaving the others
/// in their order. Loss options with the lossless h75 are a mistake. Throws ModelUsageError.
ModelOptions takeModelOptions(std::vector<std::string>& args);

/// The help text of these options.
extern const char* const kModelHelp;

}  // namespace strav
