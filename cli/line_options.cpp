#include "cli/line_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/fault.h"
#include "base/number_text.h"
#include "analysis/json_writer.h"
#include "cli/option_text.h"

namespace strav {

const char* const kLineOptionsHelp =
    "  --model h75|hjkj  h75: the screen's quasi-static lossless model (default); hjkj:\n"
    "                    Hammerstad-Jensen with dispersion (Kirschning-Jansen) and losses\n"
    "  --Er N     relative permittivity of the substrate, >= 1 (default 4.5)\n"
    "  --h MM     substrate height (1.6)\n"
    "  --t UM     metal thickness (30; 0 is a zero-thickness strip)\n"
    "  --f MHZ    frequency (144)\n"
    "  --tand N   loss tangent of the substrate (0)\n"
    "  --rho OHMM resistivity of the conductor in ohm m (1.72e-8, copper; 0: lossless)\n"
    "  --rough UM RMS roughness of the conductor surface (0)\n";

namespace {

/// The value as the model will use it: a double, or with h75 the single the screen stores.
double valueOf(const std::string& option, const std::string& text, const LineModelEntry& model) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) throw LineUsageError(option + ": not a number: \"" + text + "\"");
  if (model.precision() == Precision::single) {
    try {
      return double{singleFromNumber(*number)};
    } catch (const Fault&) {
      throw LineUsageError(option + ": out of range: " + text);
    }
  }
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) throw LineUsageError(option + ": out of range: " + text);
  return value;
}

struct Check {
  const char* option;
  double value;
  bool positive;  // > 0, else >= 0
};

}  // namespace

LineRequest parseLineRequest(const std::vector<std::string>& args, LineCommand command) {
  LineRequest request;
  std::vector<std::string> accepted = {"--Er", "--h",    "--t",    "--f",
                                       "--tand", "--rho", "--rough"};
  if (command == LineCommand::line) {
    accepted.push_back("--w");
  } else {
    accepted.push_back("--Zo");
    accepted.push_back("--deg");
  }
  // Values are read after the model is known: with h75 they are the screen's singles.
  std::vector<std::pair<std::string, std::string>> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      request.help = true;
      continue;
    }
    OptionArgument split = splitOption(args[i]);
    const std::string& option = split.name;
    std::optional<std::string>& value = split.attached;
    const bool known = option == "--model" ||
                       std::find(accepted.begin(), accepted.end(), option) != accepted.end();
    if (!known) throw LineUsageError("unknown option: " + option);
    if (!value) {
      if (i + 1 >= args.size()) throw LineUsageError(option + " needs a value");
      value = args[++i];
    }
    if (option == "--model") {
      const LineModelEntry* entry = findLineModel(*value);
      if (!entry) throw LineUsageError("--model: \"" + *value + "\" is not " + lineModelNames());
      request.model = entry;
    } else {
      given.emplace_back(option, *value);
    }
  }
  if (request.help) return request;

  Substrate& s = request.substrate;
  // The screen's defaults, as the model stores them.
  s.Er = 4.5;
  s.h_mm = storedAs(request.model->precision(), 1.6);
  s.t_um = 30;
  for (const auto& [option, text] : given) {
    const double value = valueOf(option, text, *request.model);
    if (option == "--Er") s.Er = value;
    else if (option == "--h") s.h_mm = value;
    else if (option == "--t") s.t_um = value;
    else if (option == "--w") request.w_mm = value;
    else if (option == "--f") request.f_MHz = value;
    else if (option == "--tand") s.tand = value;
    else if (option == "--rho") s.rho_ohm_m = value;
    else if (option == "--rough") s.rough_um = value;
    else if (option == "--Zo") request.Zo_target = value;
    else request.deg = value;
  }
  if (!(s.Er >= 1)) throw LineUsageError("--Er: the permittivity must be at least 1, not " +
                                         lineNumber(s.Er));
  const Check checks[] = {{"--h", s.h_mm, true},       {"--w", request.w_mm, true},
                          {"--f", request.f_MHz, true}, {"--t", s.t_um, false},
                          {"--tand", s.tand, false},    {"--rho", s.rho_ohm_m, false},
                          {"--rough", s.rough_um, false}};
  for (const Check& c : checks) {
    if (c.positive ? !(c.value > 0) : !(c.value >= 0)) {
      throw LineUsageError(std::string(c.option) + ": must be " +
                           (c.positive ? "greater than 0" : "0 or more") + ", not " +
                           lineNumber(c.value));
    }
  }
  if (command == LineCommand::synth) {
    if (!request.Zo_target) throw LineUsageError("--Zo OHM is required");
    if (!(*request.Zo_target > 0)) {
      throw LineUsageError("--Zo: must be greater than 0, not " + lineNumber(*request.Zo_target));
    }
    if (request.deg && !(*request.deg > 0)) {
      throw LineUsageError("--deg: must be greater than 0, not " + lineNumber(*request.deg));
    }
  }
  return request;
}

std::string lineNumber(double value) {
  return realText(value);
}

bool printResult(const std::string& text, const char* command) {
  std::printf("%s\n", text.c_str());
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: standard output: %s\n", command,
                 errno != 0 ? std::strerror(errno) : "write error");
    return false;
  }
  return true;
}

LineCommandStart startLineCommand(const std::vector<std::string>& args,
                                  const LineCommandTexts& texts) {
  LineCommandStart start;
  try {
    start.request = parseLineRequest(args, texts.command);
  } catch (const LineUsageError& bad) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", texts.name, bad.what(),
                 texts.name);
    start.status = 2;
    return start;
  }
  if (start.request->help) {
    std::fputs(texts.usage, stdout);
    std::fputs(kLineOptionsHelp, stdout);
    std::fputs(texts.outputHelp, stdout);
    start.request.reset();
  }
  return start;
}

}  // namespace strav
