// `strav calc`: the stub of the options on the line model of --model, once: parsed into a typed
// request, its engine chosen from the model table, computed, then written as one JSON object of
// the vocabulary (or, with --state, the screen's record; with --sweep or --solve-l, their rows).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "analysis/screen_record.h"
#include "analysis/state_json.h"
#include "analysis/stub_engine.h"
#include "cli/batch_command.h"
#include "cli/commands.h"
#include "cli/option_help.h"
#include "cli/option_parser.h"
#include "cli/tolerance_command.h"

namespace strav {
namespace {

struct CalcRequest {
  const LineModelEntry* model = nullptr;
  StubSpec stub;
  bool resonance = false;
  bool screenRecord = false;  ///< --state
  BatchOptions batch;
  std::optional<ToleranceRequest> tolerance;
};

/// The termination options and the kind each gives end 2.
constexpr std::pair<OptionId, EndKind> kTerminations[] = {
    {OptionId::C, EndKind::capacitance},
    {OptionId::L, EndKind::inductance},
    {OptionId::X, EndKind::reactance},
};

/// The stub of the options: each real as a double and as the single the screen reads from the
/// same text (StubSpec::singles); the defaults those of a first run.
StubSpec stubFrom(const ParsedOptions& options) {
  StubSpec spec;
  StubSingles singles;
  auto take = [&options](OptionId id, double& value, float& single) {
    if (const GivenOption* given = options.last(id)) {
      value = given->number;
      single = given->single;
    } else {
      single = static_cast<float>(value);
    }
  };
  Substrate& substrate = spec.substrate;
  take(OptionId::Er, substrate.Er, singles.Er);
  take(OptionId::h, substrate.h_mm, singles.h_mm);
  take(OptionId::t, substrate.t_um, singles.t_um);
  take(OptionId::w1, spec.w1_mm, singles.w1_mm);
  take(OptionId::w2, spec.w2_mm, singles.w2_mm);
  take(OptionId::l, spec.l_mm, singles.l_mm);
  take(OptionId::f, spec.f_MHz, singles.f_MHz);
  spec.n = options.whole(OptionId::n, spec.n);
  for (const auto& [option, kind] : kTerminations) {
    const GivenOption* given = options.last(option);
    if (!given) continue;
    if (spec.end.kind != EndKind::shorted)
      throw UsageError("only one of --C, --L and --X may be given");
    spec.end = {kind, given->number};
    singles.endValue = given->single;
  }
  // One section has one width, w2: as the n and w1 edits do on the screen, it follows w1.
  if (spec.n == 1 && !options.has(OptionId::w2)) {
    spec.w2_mm = spec.w1_mm;
    singles.w2_mm = singles.w1_mm;
  }
  spec.fringing = options.has(OptionId::fringing);
  substrate.tand = options.real(OptionId::tand, substrate.tand);
  substrate.rho_ohm_m = options.real(OptionId::rho, substrate.rho_ohm_m);
  substrate.rough_um = options.real(OptionId::rough, substrate.rough_um);
  spec.singles = singles;
  return spec;
}

CalcRequest calcRequestFrom(const ParsedOptions& options) {
  CalcRequest request;
  request.model = options.model;
  request.stub = stubFrom(options);
  request.resonance = options.has(OptionId::resonance);
  request.screenRecord = options.has(OptionId::state);
  request.batch = batchOptionsFrom(options);
  request.tolerance = toleranceRequestFrom(options);
  if (request.tolerance && (request.batch.any() || request.screenRecord))
    throw UsageError(std::string(request.batch.sweep   ? "--sweep"
                                 : request.batch.any() ? "--solve-l"
                                                       : "--state") +
                     " and --tolerance cannot be combined");
  requireLossyModelForLosses(options);
  if (request.screenRecord) {
    // The record is the screen's: of one pass, on the screen's model.
    if (request.batch.any())
      throw UsageError("--state cannot be combined with --sweep or --solve-l");
    if (request.model != lineModels().front())
      throw UsageError("--state prints the screen's record: it takes no --model " +
                       request.model->name());
  }
  if (request.resonance && request.batch.any())
    throw UsageError(std::string("--resonance cannot be combined with ") +
                     (request.batch.sweep ? "--sweep" : "--solve-l (use --target-fres)"));
  return request;
}

/// --state: the pass (and the search) of the screen's record, printed under the record's names,
/// as the headless front-end writes it.
int printScreenRecord(const StubSpec& stub, bool resonance) {
  const Outcome<ScreenRecordRun> run = runScreenRecord(stub, resonance);
  if (!run) {
    std::printf("%s\n", screenRecordFaultJson(run.reason()).c_str());
    std::fprintf(stderr, "strav calc: %s\n", run.reason().c_str());
    return 1;
  }
  std::printf("%s\n", screenRecordJson(*run).c_str());
  return 0;
}

/// The pass at f (and the resonance): the inputs, what end 1 sees, the warnings; a fault of the
/// computation as {"version", "model", "fault"} with the reason on standard error.
int printOnePass(const StubEngine& engine, bool resonance) {
  const Outcome<EndOneView> atF = engine.at(engine.stub().f_MHz);
  std::optional<Outcome<SeriesResonanceView>> found;
  if (atF && resonance) found = engine.resonance();
  const Failure* fault = !atF                                              ? &atF.failure()
                         : found && !found->ok() && found->failure().fault ? &found->failure()
                                                                           : nullptr;
  if (fault != nullptr) {
    std::printf("%s\n", faultJson(engine.modelName(), fault->reason).c_str());
    std::fprintf(stderr, "strav calc: %s\n", fault->reason.c_str());
    return 1;
  }
  std::printf("%s\n", calcJson(engine, *atF, found).c_str());
  return 0;
}

int calcCommand(const std::vector<std::string>& args) {
  CalcRequest request;
  try {
    const ParsedOptions options = parseOptions(CommandId::calc, args);
    if (options.helpAsked) return printHelp(CommandId::calc);
    if (options.versionAsked) return printVersion();
    request = calcRequestFrom(options);
  } catch (const UsageError& bad) {
    return reportUsageError(commandName(CommandId::calc), bad);
  }
  if (request.screenRecord) return printScreenRecord(request.stub, request.resonance);
  if (request.tolerance)
    return runToleranceCommand(*request.tolerance, request.stub, *request.model, request.resonance,
                               request.batch.jobs);
  const std::unique_ptr<StubEngine> engine = request.model->engine(request.stub);
  if (request.batch.any()) return runBatch(request.batch, *engine);
  return printOnePass(*engine, request.resonance);
}

}  // namespace

int runCalcCommand(const std::vector<std::string>& args) {
  const int status = calcCommand(args);
  errno = 0;
  // What went to standard output must have arrived (a full disk loses it): else the run
  // failed, whatever it computed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "strav calc: standard output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace strav
