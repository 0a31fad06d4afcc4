#include "cli/model_options.h"

#include "analysis/stub_engine.h"

namespace strav {

ModelOptions modelOptionsFrom(const ParsedOptions& options) {
  ModelOptions model;
  const LineModelEntry& entry = *options.model;
  model.model = *lineModelFromName(entry.name());
  const bool lossesGiven = options.has(OptionId::tand) || options.has(OptionId::rho) ||
                           options.has(OptionId::rough);
  if (lossesGiven && !entry.lossy()) {
    std::string lossy;
    for (const LineModelEntry* other : lineModels())
      if (other->lossy()) lossy += (lossy.empty() ? "--model " : " or ") + other->name();
    throw UsageError("--tand, --rho and --rough need " + lossy + " (" + entry.name() +
                     " is lossless)");
  }
  model.losses.tand = options.real(OptionId::tand, model.losses.tand);
  model.losses.rho = options.real(OptionId::rho, model.losses.rho);
  model.losses.rough_um = options.real(OptionId::rough, model.losses.rough_um);
  return model;
}

}  // namespace strav
