// `strav line`: the properties of one uniform line, printed as one JSON object.

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "cli/commands.h"
#include "cli/line_options.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav line";

constexpr const char* kUsage =
    "usage: strav line [options]\n"
    "The properties of one uniform microstrip line at f.\n"
    "  --w MM     strip width (1)\n";

constexpr const char* kOutputHelp =
    "Prints one JSON object: the inputs, Zo_ohm, eeff, vf, lambda_g_mm, dl_mm (open-end\n"
    "extension), alpha_c_dB_m and alpha_d_dB_m (conductor and dielectric loss), and warnings:\n"
    "each input outside the range the model's formulas hold for. With h75, Zo, eeff, vf and dl\n"
    "are those of `strav calc --n 1` at that width; its losses are the same loss formulas on\n"
    "that Zo and eeff. A bad option exits with status 2.\n";

}  // namespace

int runLineCommand(const std::vector<std::string>& args) {
  const LineCommandStart start =
      startLineCommand(args, {LineCommand::line, kCommand, kUsage, kOutputHelp});
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  const LineModelEntry& model = *request.model;
  const Outcome<UniformLine> line = model.line(request.substrate, request.w_mm, request.f_MHz);
  if (!line) {
    std::printf("%s\n", faultJson(model.name(), line.reason()).c_str());
    std::fprintf(stderr, "%s: %s\n", kCommand, line.reason().c_str());
    return 1;
  }
  const std::string json = lineJson(model, request.substrate, request.w_mm, request.f_MHz, *line);
  return printResult(json, kCommand) ? 0 : 1;
}

}  // namespace strav
