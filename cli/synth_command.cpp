// `strav synth`: the width of a wanted Zo (and the length of a wanted electrical length).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_options.h"
#include "cli/width_synthesis.h"

namespace strav {

int runSynthCommand(const std::vector<std::string>& args) {
  const LineCommandStart start = startLineCommand(CommandId::synth, args);
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  const LineModelEntry& model = *request.model;
  const std::string command = commandName(CommandId::synth);
  const double target = *request.Zo_target;
  std::string why;
  const std::optional<WidthFound> found =
      synthesizeWidth(model, request.substrate, target, request.f_MHz, why);
  if (!found) {
    std::fprintf(stderr, "%s: no width gives Zo = %.9g ohm within 1e-6 with the %s model: %s\n",
                 command.c_str(), target, model.name().c_str(), why.c_str());
    return 1;
  }
  VocabularyObject object(model.name(), model.precision());
  addLineInputs(object, request);
  object.number("Zo_target_ohm", target);
  object.number("w_mm", found->w_mm);
  if (request.deg) {
    object.number("deg", *request.deg);
    object.number("l_mm", *request.deg / 360.0 * found->line.lambda_g_mm);
  }
  addLineProperties(object, found->line);
  object.integer("steps", found->steps);
  object.json("warnings", jsonStringList(found->line.warnings));
  return printResult(object.finish(), command) ? 0 : 1;
}

}  // namespace strav
