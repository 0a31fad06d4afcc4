#include "cli/line_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "analysis/stub_engine.h"
#include "base/fault.h"
#include "base/number_text.h"
#include "analysis/real_text.h"
#include "cli/option_help.h"

namespace strav {

LineRequest lineRequestFrom(const ParsedOptions& options, LineCommand command) {
  LineRequest request;
  request.model = *lineModelFromName(options.model->name());
  LineSubstrate& s = request.substrate;
  s.Er = options.real(OptionId::Er, s.Er);
  s.h_mm = options.real(OptionId::h, s.h_mm);
  s.t_um = options.real(OptionId::t, s.t_um);
  s.tand = options.real(OptionId::tand, s.tand);
  s.rho = options.real(OptionId::rho, s.rho);
  s.rough_um = options.real(OptionId::rough, s.rough_um);
  request.f_MHz = options.real(OptionId::f, request.f_MHz);
  request.w_mm = options.real(OptionId::w, request.w_mm);
  request.Zo_target = options.real(OptionId::Zo);
  request.deg = options.real(OptionId::deg);
  if (command == LineCommand::synth && !request.Zo_target)
    throw UsageError("--Zo OHM is required");
  return request;
}

std::string lineNumber(double value) {
  return realText(value);
}

std::string lineNumber(double value, LineModelKind model) {
  if (model == LineModelKind::h75 && std::fabs(value) <= std::numeric_limits<float>::max() &&
      static_cast<double>(static_cast<float>(value)) == value)
    return realText(static_cast<float>(value));
  return realText(value);
}


std::string propertiesJson(const LineProperties& p, LineModelKind model) {
  const auto number = [model](double value) { return lineNumber(value, model); };
  return "\"Zo\": " + number(p.Zo) + ", \"eeff\": " + number(p.eeff) + ", \"vf\": " +
         number(p.vf) + ", \"lambda_g_mm\": " + number(p.lambda_g_mm) + ", \"dl_mm\": " +
         number(p.dl_mm) + ", \"alpha_c_dB_m\": " + number(p.alpha_c_dB_m) +
         ", \"alpha_d_dB_m\": " + number(p.alpha_d_dB_m);
}

std::string inputsJson(const LineRequest& r) {
  const LineSubstrate& s = r.substrate;
  const auto number = [&r](double value) { return lineNumber(value, r.model); };
  return "\"model\": " + jsonString(lineModelName(r.model)) + ", \"Er\": " + number(s.Er) +
         ", \"h_mm\": " + number(s.h_mm) + ", \"t_um\": " + number(s.t_um) +
         ", \"tand\": " + number(s.tand) + ", \"rho\": " + number(s.rho) +
         ", \"rough_um\": " + number(s.rough_um) + ", \"f_MHz\": " + number(r.f_MHz);
}

bool allFinite(const LineProperties& p) {
  for (const double v : {p.Zo, p.eeff, p.vf, p.lambda_g_mm, p.dl_mm, p.alpha_c_dB_m,
                         p.alpha_d_dB_m}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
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
  const CommandId id = texts.command == LineCommand::line ? CommandId::line : CommandId::synth;
  try {
    const ParsedOptions options = parseOptions(id, args);
    if (options.helpAsked) {
      start.status = printHelp(id);
      return start;
    }
    if (options.versionAsked) {
      start.status = printVersion();
      return start;
    }
    start.request = lineRequestFrom(options, texts.command);
  } catch (const UsageError& bad) {
    start.status = reportUsageError(commandName(id), bad);
  }
  return start;
}

}  // namespace strav
