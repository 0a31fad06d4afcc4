#pragma once
// What `strav line` and `strav synth` share: the request their options make (the model, the
// substrate and conductor, the frequency) and how they start and print.

#include <optional>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "cli/option_parser.h"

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

/// Writes `text` and a newline to standard output; false (with the reason on standard error,
/// prefixed by `command`) when standard output could not take it.
bool printResult(const std::string& text, const std::string& command);

}  // namespace strav
