// `strav line`: the properties of one uniform line, printed as one JSON object.

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "base/fault.h"
#include "cli/commands.h"
#include "cli/line_options.h"
#include "analysis/real_text.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav line";

}  // namespace

int runLineCommand(const std::vector<std::string>& args) {
  const LineCommandStart start =
      startLineCommand(args, {LineCommand::line, kCommand});
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  LineProperties p;
  try {
    p = lineProperties(request.model, request.substrate, request.w_mm, request.f_MHz);
  } catch (const Fault& fault) {
    std::printf("{\"fault\": %s}\n", jsonString(fault.what()).c_str());
    std::fprintf(stderr, "%s: %s\n", kCommand, fault.what());
    return 1;
  }
  if (!allFinite(p)) {
    std::fprintf(stderr, "%s: the %s model gives no finite result for these inputs\n", kCommand,
                 lineModelName(request.model));
    return 1;
  }
  const std::vector<std::string> warnings =
      validityWarnings(request.model, request.substrate, request.w_mm, request.f_MHz);
  const std::string json = "{" + inputsJson(request) + ", \"w_mm\": " + lineNumber(request.w_mm, request.model) + ", " +
                           propertiesJson(p, request.model) +
                           ", \"warnings\": " + jsonStringList(warnings) + "}";
  return printResult(json, kCommand) ? 0 : 1;
}

}  // namespace strav
