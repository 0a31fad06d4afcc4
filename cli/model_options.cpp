#include "cli/model_options.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "base/number_text.h"
#include "cli/option_text.h"

namespace strav {

const char* const kModelHelp =
    "\nline model (default h75, the screen's model: every result above bit for bit the screen's):\n"
    "  --model h75|hjkj     hjkj: Hammerstad-Jensen with Kirschning-Jansen dispersion and\n"
    "                       losses; the stub walked in complex arithmetic, each section a lossy\n"
    "                       line; the JSON adds R1_ohm; \"warnings\" name the inputs outside the\n"
    "                       model's range); Er < 1, t < 0 and zero or negative widths, h, l or f\n"
    "                       are usage errors\n"
    "  --tand N             dielectric loss tangent (default 0; with --model hjkj only)\n"
    "  --rho OHM_M          conductor resistivity (default 1.72e-8, copper; 0 lossless; hjkj)\n"
    "  --rough UM           RMS surface roughness of the conductor (default 0; hjkj)\n"
    "which frequency the termination (C or L) is converted at:\n"
    "  the pass, --sweep     at each frequency computed (both models)\n"
    "  --resonance, h75      at --f only, held there for every trial frequency (the screen's rule)\n"
    "  --resonance, hjkj     at every trial frequency (the load follows f); adds Q =\n"
    "                        fres (dX1/df) / (2 R1) (null when lossless)\n"
    "  --solve-l --target-fres  at the target frequency (both models): the length resonates there\n";

namespace {

double lossValue(const std::string& name, const std::string& typed) {
  const auto number = wholeNumber(typed);
  if (!number)
    throw ModelUsageError(name + ": not a number: \"" + typed + "\"");
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) throw ModelUsageError(name + ": out of range: " + typed);
  if (value < 0) throw ModelUsageError(name + " must not be negative (it is " + typed + ")");
  return value;
}

}  // namespace

ModelOptions takeModelOptions(std::vector<std::string>& args) {
  ModelOptions options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionArgument split = splitOption(args[i]);
    const std::string& arg = split.name;
    const std::optional<std::string>& attached = split.attached;
    if (arg != "--model" && arg != "--tand" && arg != "--rho" && arg != "--rough") {
      rest.push_back(args[i]);
      continue;
    }
    std::string value;
    if (attached) {
      value = *attached;
    } else {
      if (i + 1 == args.size()) throw ModelUsageError(arg + " needs a value");
      value = args[++i];
    }
    if (arg == "--model") {
      const LineModelEntry* entry = findLineModel(value);
      if (!entry) throw ModelUsageError("--model: \"" + value + "\" is not " + lineModelNames());
      options.model = entry;
      continue;
    }
    options.lossesGiven = true;
    if (arg == "--tand")
      options.losses.tand = lossValue(arg, value);
    else if (arg == "--rho")
      options.losses.rho_ohm_m = lossValue(arg, value);
    else
      options.losses.rough_um = lossValue(arg, value);
  }
  if (!options.model->lossy() && options.lossesGiven) {
    std::string lossy;
    for (const LineModelEntry* entry : lineModels())
      if (entry->lossy()) lossy += (lossy.empty() ? "" : " or ") + entry->name();
    throw ModelUsageError("--tand, --rho and --rough need --model " + lossy + " (" +
                          options.model->name() + " is lossless)");
  }
  args = std::move(rest);
  return options;
}

}  // namespace strav
