#pragma once
// The options `strav line` and `strav synth` share: the model, the substrate and conductor, the
// frequency; parsed with the program's number syntax and checked for physical values.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/line_models/line_model.h"
#include "cli/option_parser.h"

namespace strav {

/// Which command reads the options: `strav line` takes the width, `strav synth` the target.
enum class LineCommand { line, synth };

struct LineRequest {
  LineModelKind model = LineModelKind::h75;
  LineSubstrate substrate;
  double w_mm = 1;
  double f_MHz = 144;
  std::optional<double> Zo_target;  ///< synth: --Zo (required, > 0)
  std::optional<double> deg;        ///< synth: --deg (> 0 when given)
};

/// The request the parsed options make; synth without --Zo is a UsageError.
LineRequest lineRequestFrom(const ParsedOptions& options, LineCommand command);

/// A line command's own texts.
struct LineCommandTexts {
  LineCommand command;
  const char* name;  ///< "strav line"
};

/// How a line command starts: its request, or the status it ends with at once (2 after a usage
/// error, said in one line on standard error; 0 after --help, the help on standard output).
struct LineCommandStart {
  std::optional<LineRequest> request;
  int status = 0;
};
LineCommandStart startLineCommand(const std::vector<std::string>& args, const LineCommandTexts& texts);

/// The shortest text that reads back as the same double.
std::string lineNumber(double value);
/// A value of the model's results or inputs: with h75 a single the screen's model holds is
/// written as the shortest text of that single, every other value as lineNumber(value).
std::string lineNumber(double value, LineModelKind model);
/// The properties as JSON members (no braces): Zo, eeff, vf, lambda_g_mm, dl_mm, alpha_*.
std::string propertiesJson(const LineProperties& p, LineModelKind model);
/// The inputs as JSON members: model, Er, h_mm, t_um, tand, rho, rough_um, f_MHz.
std::string inputsJson(const LineRequest& request);
/// Whether every number of the properties is finite.
bool allFinite(const LineProperties& p);

/// Writes `text` and a newline to standard output; false (with the reason on standard error,
/// prefixed by `command`) when standard output could not take it.
bool printResult(const std::string& text, const char* command);

}  // namespace strav
