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
  // A model that holds singles takes each number as the single the screen reads from its text.
  const bool singles = request.model->precision() == Precision::single;
  auto take = [&](OptionId id, double& value) {
    if (const GivenOption* given = options.last(id))
      value = singles ? double{given->single} : given->number;
    else if (singles)
      value = double{static_cast<float>(value)};
  };
  Substrate& s = request.substrate;
  take(OptionId::Er, s.Er);
  take(OptionId::h, s.h_mm);
  take(OptionId::t, s.t_um);
  take(OptionId::tand, s.tand);
  take(OptionId::rho, s.rho_ohm_m);
  take(OptionId::rough, s.rough_um);
  take(OptionId::f, request.f_MHz);
  take(OptionId::w, request.w_mm);
  if (options.has(OptionId::Zo)) take(OptionId::Zo, request.Zo_target.emplace());
  if (options.has(OptionId::deg)) take(OptionId::deg, request.deg.emplace());
  if (command == CommandId::synth && !request.Zo_target) throw UsageError("--Zo OHM is required");
  return request;
}

}  // namespace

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
