// `strav synth`: the width of a wanted Zo (and the length of a wanted electrical length).

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "base/fault.h"
#include "cli/commands.h"
#include "cli/line_options.h"
#include "analysis/real_text.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav synth";

/// Where h75's Zo jumps across the target: at w/h = 0.16 its thickness correction changes form,
/// at w/h = 1 it changes from the narrow to the wide strip equations. Empty when neither.
std::string h75JumpText(const LineRequest& r, double target) {
  const struct {
    float ratio;
    const char* what;
  } jumps[] = {{0.16f, "its thickness correction changes form"},
               {1.0f, "it changes from the narrow to the wide strip equations"}};
  for (const auto& jump : jumps) {
    const float w = static_cast<float>(double{jump.ratio} * r.substrate.h_mm);
    try {
      const double below = lineProperties(r.model, r.substrate, w, r.f_MHz).Zo;
      const double above =
          lineProperties(r.model, r.substrate, std::nextafter(w, 1e30f), r.f_MHz).Zo;
      if ((below - target) * (above - target) <= 0) {
        char text[200];
        std::snprintf(text, sizeof text, "its Zo jumps from %.6g to %.6g ohm at w/h = %g, where %s",
                      below, above, double{jump.ratio}, jump.what);
        return text;
      }
    } catch (const Fault&) {
    }
  }
  return "";
}

/// The Zo of the narrowest and the widest width the synthesis searches, for the message.
std::string reachText(const LineRequest& r) {
  const bool h75 = r.model == LineModelKind::h75;
  const double low = h75 ? 0.05 : 0.01;
  const double high = h75 ? 20 : 100;
  try {
    const double zNarrow = lineProperties(r.model, r.substrate, low * r.substrate.h_mm, r.f_MHz).Zo;
    const double zWide = lineProperties(r.model, r.substrate, high * r.substrate.h_mm, r.f_MHz).Zo;
    char text[160];
    std::snprintf(text, sizeof text, "widths with w/h from %g to %g give %.6g to %.6g ohm", low,
                  high, zWide, zNarrow);
    return text;
  } catch (const Fault&) {
    return "the model faults at the ends of its width range";
  }
}

}  // namespace

int runSynthCommand(const std::vector<std::string>& args) {
  const LineCommandStart start =
      startLineCommand(args, {LineCommand::synth, kCommand});
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  const double target = *request.Zo_target;
  std::optional<WidthSynthesis> found;
  try {
    found = synthesizeWidth(request.model, request.substrate, target, request.f_MHz);
  } catch (const Fault& fault) {
    std::printf("{\"fault\": %s}\n", jsonString(fault.what()).c_str());
    std::fprintf(stderr, "%s: %s\n", kCommand, fault.what());
    return 1;
  }
  if (!found || !allFinite(found->properties)) {
    std::string why = request.model == LineModelKind::h75 ? h75JumpText(request, target) : "";
    if (why.empty()) why = reachText(request);
    std::fprintf(stderr, "%s: no width gives Zo = %.9g ohm within 1e-6 with the %s model: %s\n",
                 kCommand, target, lineModelName(request.model), why.c_str());
    return 1;
  }
  std::string json = "{" + inputsJson(request) + ", \"Zo_target\": " +
                     lineNumber(target, request.model) +
                     ", \"w_mm\": " + lineNumber(found->w_mm, request.model);
  if (request.deg) {
    json += ", \"deg\": " + lineNumber(*request.deg, request.model) + ", \"l_mm\": " +
            lineNumber(*request.deg / 360.0 * found->properties.lambda_g_mm, request.model);
  }
  const std::vector<std::string> warnings =
      validityWarnings(request.model, request.substrate, found->w_mm, request.f_MHz);
  json += ", " + propertiesJson(found->properties, request.model) + ", \"steps\": " +
          std::to_string(found->steps) + ", \"warnings\": " + jsonStringList(warnings) + "}";
  return printResult(json, kCommand) ? 0 : 1;
}

}  // namespace strav
