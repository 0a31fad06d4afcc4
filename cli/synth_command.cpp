// `strav synth`: the width of a wanted Zo (and the length of a wanted electrical length).

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "analysis/line_models/synthesis.h"
#include "cli/commands.h"
#include "cli/line_options.h"

namespace strav {
namespace {

/// Where the Zo jumps across the target at a width where the screen's formulas change form: at
/// w/h = 0.16 its thickness correction, at w/h = 1 from the narrow to the wide strip equations.
/// Empty when neither (a continuous model never jumps).
std::string formJumpText(const LineRequest& r, double target) {
  const struct {
    float ratio;
    const char* what;
  } jumps[] = {{0.16f, "its thickness correction changes form"},
               {1.0f, "it changes from the narrow to the wide strip equations"}};
  for (const auto& jump : jumps) {
    const float w = static_cast<float>(double{jump.ratio} * r.substrate.h_mm);
    const auto below = r.model->lineOnly(r.substrate, w, r.f_MHz);
    const auto above = r.model->lineOnly(r.substrate, std::nextafter(w, 1e30f), r.f_MHz);
    if (below && above && (below->Zo_ohm - target) * (above->Zo_ohm - target) <= 0) {
      char text[200];
      std::snprintf(text, sizeof text, "its Zo jumps from %.6g to %.6g ohm at w/h = %g, where %s",
                    below->Zo_ohm, above->Zo_ohm, double{jump.ratio}, jump.what);
      return text;
    }
  }
  return "";
}

/// The Zo of the narrowest and the widest width the synthesis searches, for the message.
std::string reachText(const LineRequest& r) {
  const InputRange ratio = r.model->widthRatioRange();
  const auto narrow = r.model->lineOnly(r.substrate, ratio.low * r.substrate.h_mm, r.f_MHz);
  const auto wide = r.model->lineOnly(r.substrate, ratio.high * r.substrate.h_mm, r.f_MHz);
  if (!narrow || !wide) return "the model gives no line at the ends of its width range";
  char text[160];
  std::snprintf(text, sizeof text, "widths with w/h from %g to %g give %.6g to %.6g ohm",
                ratio.low, ratio.high, wide->Zo_ohm, narrow->Zo_ohm);
  return text;
}

}  // namespace

int runSynthCommand(const std::vector<std::string>& args) {
  const LineCommandStart start = startLineCommand(CommandId::synth, args);
  if (!start.request) return start.status;
  const LineRequest& request = *start.request;
  const double target = *request.Zo_target;
  const LineModelEntry& model = *request.model;
  const std::optional<WidthSynthesis> found =
      synthesizeWidth(model, request.substrate, target, request.f_MHz);
  if (!found) {
    // A model whose formulas change form (the screen's) may jump across the target there.
    std::string why = formJumpText(request, target);
    if (why.empty()) why = reachText(request);
    std::fprintf(stderr, "%s: no width gives Zo = %.9g ohm within 1e-6 with the %s model: %s\n",
                 commandName(CommandId::synth).c_str(), target, model.name().c_str(), why.c_str());
    return 1;
  }
  const std::string json =
      synthJson(model, request.substrate, request.f_MHz, target, *found, request.deg);
  return printResult(json, commandName(CommandId::synth)) ? 0 : 1;
}

}  // namespace strav
