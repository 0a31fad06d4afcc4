// `strav line`: the properties of one uniform line, printed as one JSON object.

#include <cstdio>
#include <string>
#include <vector>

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
    std::fprintf(stderr, "%s: %s\n", command.c_str(), line.reason().c_str());
    return 1;
  }
  VocabularyObject object(model.name(), model.precision());
  addLineInputs(object, request);
  object.number("w_mm", request.w_mm);
  addLineProperties(object, *line);
  object.json("warnings", jsonStringList(line->warnings));
  return printResult(object.finish(), command) ? 0 : 1;
}

}  // namespace strav
