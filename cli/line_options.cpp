#include "cli/line_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/option_help.h"

namespace strav {
namespace {

LineRequest lineRequestFrom(const ParsedOptions& options, CommandId command) {
  LineRequest request;
  request.model = options.model;
  Substrate& s = request.substrate;
  s.Er = options.real(OptionId::Er, s.Er);
  s.h_mm = options.real(OptionId::h, s.h_mm);
  s.t_um = options.real(OptionId::t, s.t_um);
  s.tand = options.real(OptionId::tand, s.tand);
  s.rho_ohm_m = options.real(OptionId::rho, s.rho_ohm_m);
  s.rough_um = options.real(OptionId::rough, s.rough_um);
  request.f_MHz = options.real(OptionId::f, request.f_MHz);
  request.w_mm = options.real(OptionId::w, request.w_mm);
  request.Zo_target = options.real(OptionId::Zo);
  request.deg = options.real(OptionId::deg);
  if (command == CommandId::synth && !request.Zo_target) throw UsageError("--Zo OHM is required");
  return request;
}

}  // namespace

void addLineInputs(VocabularyObject& object, const LineRequest& r) {
  const Substrate& s = r.substrate;
  object.number("Er", s.Er);
  object.number("h_mm", s.h_mm);
  object.number("t_um", s.t_um);
  object.number("tand", s.tand);
  object.number("rho_ohm_m", s.rho_ohm_m);
  object.number("rough_um", s.rough_um);
  object.number("f_MHz", r.f_MHz);
}

void addLineProperties(VocabularyObject& object, const UniformLine& line) {
  object.number("Zo_ohm", line.Zo_ohm);
  object.number("eeff", line.eeff);
  object.number("vf", line.vf);
  object.number("lambda_g_mm", line.lambda_g_mm);
  object.number("dl_mm", line.dl_mm);
  object.number("alpha_c_dB_m", line.alpha_c_dB_m);
  object.number("alpha_d_dB_m", line.alpha_d_dB_m);
}

bool printResult(const std::string& text, const std::string& command) {
  std::printf("%s\n", text.c_str());
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: standard output: %s\n", command.c_str(),
                 errno != 0 ? std::strerror(errno) : "write error");
    return false;
  }
  return true;
}

LineCommandStart startLineCommand(CommandId command, const std::vector<std::string>& args) {
  LineCommandStart start;
  try {
    const ParsedOptions options = parseOptions(command, args);
    if (options.helpAsked) {
      start.status = printHelp(command);
      return start;
    }
    if (options.versionAsked) {
      start.status = printVersion();
      return start;
    }
    start.request = lineRequestFrom(options, command);
  } catch (const UsageError& bad) {
    start.status = reportUsageError(commandName(command), bad);
  }
  return start;
}

}  // namespace strav
