#pragma once
// What `strav line` and `strav synth` share: the request their options make (the model, the
// substrate and conductor, the frequency) and the JSON of the vocabulary they write.

#include <optional>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "cli/option_parser.h"
#include "cli/stub_json.h"

namespace strav {

struct LineRequest {
  const LineModelEntry* model = nullptr;
  Substrate substrate;
  double w_mm = 1;
  double f_MHz = 144;
  std::optional<double> Zo_target;  ///< synth: --Zo (required)
  std::optional<double> deg;        ///< synth: --deg
};

/// How a line command starts: its request, or the status it ends with at once (2 after a usage
/// error, said in one line on standard error; 0 after --help or --version).
struct LineCommandStart {
  std::optional<LineRequest> request;
  int status = 0;
};
LineCommandStart startLineCommand(CommandId command, const std::vector<std::string>& args);

/// The inputs as JSON members: Er, h_mm, t_um, tand, rho_ohm_m, rough_um, f_MHz.
void addLineInputs(VocabularyObject& object, const LineRequest& request);
/// The line's properties: Zo_ohm, eeff, vf, lambda_g_mm, dl_mm, alpha_c_dB_m, alpha_d_dB_m.
void addLineProperties(VocabularyObject& object, const UniformLine& line);

/// Writes `text` and a newline to standard output; false (with the reason on standard error,
/// prefixed by `command`) when standard output could not take it.
bool printResult(const std::string& text, const std::string& command);

}  // namespace strav
