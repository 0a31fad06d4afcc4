#pragma once
// The options `strav line` and `strav synth` share: the model, the substrate and conductor, the
// frequency; parsed with the program's number syntax and checked for physical values.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

/// A rejected command line (exit status 2); the text says what was wrong.
struct LineUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Which command reads the options: `strav line` takes the width, `strav synth` the target.
enum class LineCommand { line, synth };

struct LineRequest {
  const LineModelEntry* model = lineModels().front();
  Substrate substrate;
  double w_mm = 1;
  double f_MHz = 144;
  std::optional<double> Zo_target;  ///< synth: --Zo (required, > 0)
  std::optional<double> deg;        ///< synth: --deg (> 0 when given)
  bool help = false;
};

/// Parses `args` ("--opt value" or "--opt=value") for `command`. Checks Er >= 1, h, w, f > 0,
/// t, tand, rho, rough >= 0, and for synth a target Zo > 0 and deg > 0. With a single-precision
/// model (h75) every value is the single the screen would store, widened.
LineRequest parseLineRequest(const std::vector<std::string>& args, LineCommand command);

/// The help lines of the shared options.
extern const char* const kLineOptionsHelp;

/// A line command's own texts.
struct LineCommandTexts {
  LineCommand command;
  const char* name;        ///< "strav line"
  const char* usage;       ///< the usage line and the command's own options
  const char* outputHelp;  ///< what it prints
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

/// Writes `text` and a newline to standard output; false (with the reason on standard error,
/// prefixed by `command`) when standard output could not take it.
bool printResult(const std::string& text, const char* command);

}  // namespace strav
