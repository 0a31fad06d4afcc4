// `strav line`: the properties of one uniform line, printed as one JSON object.

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "cli/commands.h"
#include "cli/line_options.h"

namespace strav {

int runLineCommand(const std::vector<std::string>& args) {
  const LineCommandStart start = startLineCommand(CommandId::line, args);
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  const LineModelEntry& model = *request.model;
  const std::string command = commandName(CommandId::line);
  const Outcome<UniformLine> line = model.line(request.substrate, request.w_mm, request.f_MHz);
  if (!line) {
    std::printf("%s\n", faultJson(model.name(), line.reason()).c_str());
    std::fprintf(stderr, "%s: %s\n", command.c_str(), line.reason().c_str());
    return 1;
  }
  const std::string json = lineJson(model, request.substrate, request.w_mm, request.f_MHz, *line);
  return printResult(json, command) ? 0 : 1;
}

}  // namespace strav
