// `strav calc`: what end 1 sees at f (and, on request, the series resonance) on the model --model
// chooses, printed as one JSON object in the batch vocabulary; --state: the screen's record.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/batch_json.h"
#include "analysis/h75_stub_engine.h"
#include "analysis/json_writer.h"
#include "analysis/screen_record.h"
#include "analysis/state_json.h"
#include "base/fault.h"
#include "base/number_text.h"
#include "base/version.h"
#include "calc/stub_state.h"
#include "cli/batch_command.h"
#include "cli/commands.h"
#include "cli/model_options.h"
#include "cli/option_text.h"
#include "cli/tolerance_command.h"

namespace strav {
namespace {

constexpr const char* kUsage =
    "usage: strav calc [options]\n"
    "  --Er N   relative permittivity of the substrate (default 4.5)\n"
    "  --h MM   substrate height (1.6)\n"
    "  --t UM   metal thickness (30)\n"
    "  --w1 MM  strip width at end 1 (1)\n"
    "  --w2 MM  strip width at end 2 (3; with --n 1 the width w1, as on the screen)\n"
    "  --n N    number of sections (8)\n"
    "  --l MM   strip length (10)\n"
    "  --f MHZ  frequency (144)\n"
    "  --C PF | --L NH | --X OHM   termination at end 2 (without one: C2 = L2 = X2 = 0, end 2\n"
    "                              shorted)\n"
    "  --fringing    add the open-end extension to the strip\n"
    "  --resonance   enter resonance mode after the pass and search fres\n"
    "  --state       print the screen's record under its own names (the screen's model only)\n"
    "  --help, -h    this text\n"
    "  --version     the version of strav\n"
    "Prints one JSON object: \"version\", \"model\", the inputs (Er, h_mm, t_um, w1_mm, w2_mm, n,\n"
    "l_mm, f_MHz, termination, fringing), X1_ohm, C1_pF, L1_nH (R1_ohm on a lossy model), Zo_ohm,\n"
    "eeff, vf, dl_mm and warnings; with --resonance fres_MHz (null when no resonance is found,\n"
    "\"reason\" then says why), Q, dX1_df_ohm_MHz, converged and evaluations. A fault prints\n"
    "{\"version\", \"model\", \"fault\"} and exits 1. With --state the record instead, as the "
    "headless front-end\n"
    "writes it, with \"version\" first; with --resonance it ends with \"fres\" (null when the\n"
    "search found no resonance, \"reason\" then says why), \"walks\" and \"trials\" ([f, X1] of\n"
    "each walk).\n";

struct CalcRequest {
  StubState state;  ///< the inputs as the screen's record holds them (its singles)
  StubSpec spec;    ///< the same inputs as doubles, with the singles beside them
  bool resonance = false;
  bool record = false;  ///< --state: print the record
};

/// A rejected command line; the text says what was wrong.
struct BadOption {
  std::string reason;
};

template <typename Convert>
auto parseValue(const std::string& option, const std::string& text, Convert convert) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) throw BadOption{option + ": not a number: \"" + text + "\""};
  try {
    return convert(*number);
  } catch (const Fault&) {
    throw BadOption{option + ": out of range: " + text};
  }
}

/// A real input as both kinds of model read it: the single the screen stores, and the double.
std::pair<float, double> parseReal(const std::string& option, const std::string& text) {
  const float single = parseValue(option, text, singleFromNumber);
  return {single, std::strtod(wholeNumber(text)->normalized.c_str(), nullptr)};
}

std::int16_t parseCount(const std::string& option, const std::string& text) {
  return parseValue(option, text, integerFromNumber);
}

/// The record's field a real-valued input option sets, and the spec's, or null for any other.
std::pair<float*, double*> inputField(CalcRequest& r, const std::string& option) {
  StubState& s = r.state;
  StubSpec& spec = r.spec;
  if (option == "--Er") return {&s.Er, &spec.substrate.Er};
  if (option == "--h") return {&s.h, &spec.substrate.h_mm};
  if (option == "--t") return {&s.t, &spec.substrate.t_um};
  if (option == "--w1") return {&s.w1, &spec.w1_mm};
  if (option == "--w2") return {&s.w2, &spec.w2_mm};
  if (option == "--l") return {&s.l, &spec.l_mm};
  if (option == "--f") return {&s.f, &spec.f_MHz};
  return {nullptr, nullptr};
}

EndKind endKindOf(TerminationKind kind) {
  switch (kind) {
    case TerminationKind::kC:
      return EndKind::capacitance;
    case TerminationKind::kL:
      return EndKind::inductance;
    case TerminationKind::kX:
      return EndKind::reactance;
    case TerminationKind::kNone:
      break;
  }
  return EndKind::shorted;
}

/// The termination option's kind and the entered value it sets, or nothing.
std::optional<std::pair<TerminationKind, float StubState::*>> terminationOption(
    const std::string& option) {
  if (option == "--C") return std::pair{TerminationKind::kC, &StubState::enteredC};
  if (option == "--L") return std::pair{TerminationKind::kL, &StubState::enteredL};
  if (option == "--X") return std::pair{TerminationKind::kX, &StubState::enteredX};
  return std::nullopt;
}

CalcRequest parseRequest(const std::vector<std::string>& args) {
  CalcRequest request;
  StubState& s = request.state;
  setDefaultInputs(s);
  s.tuningStep = 1.0f;
  StubSpec& spec = request.spec;
  spec.substrate.Er = 4.5;
  spec.substrate.h_mm = 1.6;
  spec.substrate.t_um = 30;
  spec.w1_mm = 1;
  spec.w2_mm = 3;
  spec.n = 8;
  spec.l_mm = 10;
  spec.f_MHz = 144;
  bool w2Given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionArgument split = splitOption(args[i]);
    const std::string& option = split.name;
    std::optional<std::string>& value = split.attached;
    if (option == "--fringing" || option == "--resonance" || option == "--state") {
      if (value) throw BadOption{option + " takes no value"};
      if (option == "--fringing")
        s.fringingOn = true;
      else if (option == "--resonance")
        request.resonance = true;
      else
        request.record = true;
      continue;
    }
    const auto [field, exact] = inputField(request, option);
    const auto termination = terminationOption(option);
    if (!field && !termination && option != "--n") throw BadOption{"unknown option: " + option};
    if (!value) {
      if (i + 1 >= args.size()) throw BadOption{option + " needs a value"};
      value = args[++i];
    }
    if (field) {
      std::tie(*field, *exact) = parseReal(option, *value);
      if (option == "--w2") w2Given = true;
    } else if (termination) {
      if (s.terminationKind != TerminationKind::kNone && s.terminationKind != termination->first) {
        throw BadOption{"only one of --C, --L and --X may be given"};
      }
      s.terminationKind = termination->first;
      std::tie(s.*(termination->second), spec.end.value) = parseReal(option, *value);
    } else {
      s.n = parseCount(option, *value);
    }
  }
  // One section has one width, w2: as the n and w1 edits do on the screen, it follows w1.
  if (s.n == 1 && !w2Given) {
    s.w2 = s.w1;
    spec.w2_mm = spec.w1_mm;
  }
  spec.n = s.n;
  spec.fringing = s.fringingOn;
  spec.end.kind = endKindOf(s.terminationKind);
  const float endValue = s.terminationKind == TerminationKind::kC   ? s.enteredC
                         : s.terminationKind == TerminationKind::kL ? s.enteredL
                         : s.terminationKind == TerminationKind::kX ? s.enteredX
                                                                    : 0.0f;
  spec.singles = StubSingles{s.Er, s.h, s.t, s.w1, s.w2, s.l, s.f, endValue};
  return request;
}

/// --state: the pass (and the search) of the screen's record, printed under the record's names,
/// as the headless front-end writes it.
int printRecord(const CalcRequest& request) {
  const Outcome<ScreenRecordRun> run = runScreenRecord(request.spec, request.resonance);
  if (!run) {
    std::printf("%s\n", screenRecordFaultJson(run.reason()).c_str());
    std::fprintf(stderr, "strav calc: %s\n", run.reason().c_str());
    return 1;
  }
  std::printf("%s\n", screenRecordJson(*run).c_str());
  return 0;
}

/// The first input outside the model's range, as a sentence naming its option and the range.
std::optional<std::string> rangeProblem(const LineModelEntry& model, const StubSpec& spec) {
  const struct {
    const char* option;
    const char* input;
    double value;
  } inputs[] = {{"--Er", "Er", spec.substrate.Er},
                {"--h", "h_mm", spec.substrate.h_mm},
                {"--t", "t_um", spec.substrate.t_um},
                {"--w1", "w_mm", spec.w1_mm},
                {"--w2", "w_mm", spec.w2_mm},
                {"--n", "n", double(spec.n)},
                {"--l", "l_mm", spec.l_mm},
                {"--f", "f_MHz", spec.f_MHz},
                {"--tand", "tand", spec.substrate.tand},
                {"--rho", "rho_ohm_m", spec.substrate.rho_ohm_m},
                {"--rough", "rough_um", spec.substrate.rough_um}};
  for (const auto& in : inputs) {
    const InputRange r = model.range(in.input);
    if (r.holds(in.value)) continue;
    const auto bound = [](double v) {
      return std::isinf(v) ? std::string(v > 0 ? "inf" : "-inf") : realText(v);
    };
    return std::string(in.option) + " " + realText(in.value) + " lies outside " +
           (r.lowIncluded ? "[" : "(") + bound(r.low) + ", " + bound(r.high) +
           (r.highIncluded ? "]" : ")") + " for --model " + model.name();
  }
  return std::nullopt;
}

int calcCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(kModelHelp, stdout);
      std::fputs(kBatchHelp, stdout);
      std::fputs(kToleranceHelp, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("strav %s\n", kStravVersion);
      return 0;
    }
  }
  CalcRequest request;
  BatchOptions batch;
  ModelOptions model;
  std::optional<ToleranceRequest> tolerance;
  try {
    std::vector<std::string> inputArgs = args;
    tolerance = takeToleranceOptions(inputArgs);
    batch = takeBatchOptions(inputArgs, tolerance.has_value());
    model = takeModelOptions(inputArgs);
    request = parseRequest(inputArgs);
  } catch (const ModelUsageError& bad) {
    return calcUsageError(bad.what());
  } catch (const BadOption& bad) {
    return calcUsageError(bad.reason);
  } catch (const BatchUsageError& bad) {
    return calcUsageError(bad.what());
  } catch (const ToleranceUsageError& bad) {
    return calcUsageError(bad.what());
  }
  if (tolerance && (batch.any() || request.record))
    return calcUsageError(std::string(batch.sweep   ? "--sweep"
                                      : batch.any() ? "--solve-l"
                                                    : "--state") +
                          " and --tolerance cannot be combined");
  if (request.record) {
    if (model.model != &h75ModelEntry() || batch.any())
      return calcUsageError("--state prints the screen's record: it takes neither --model " +
                            model.model->name() + " nor --sweep or --solve-l");
    return printRecord(request);
  }
  StubSpec spec = request.spec;
  spec.substrate.tand = model.losses.tand;
  spec.substrate.rho_ohm_m = model.losses.rho_ohm_m;
  spec.substrate.rough_um = model.losses.rough_um;
  if (const std::optional<std::string> outside = rangeProblem(*model.model, spec))
    return calcUsageError(*outside);
  if (tolerance)
    return runToleranceCommand(*tolerance, spec, *model.model, request.resonance, batch.jobs);
  const std::unique_ptr<StubEngine> engine = model.model->engine(spec);
  if (batch.any()) return runBatch(batch, *engine, request.resonance);

  const Outcome<EndOneView> atF = engine->at(engine->stub().f_MHz);
  std::optional<Outcome<SeriesResonanceView>> resonance;
  if (atF && request.resonance) resonance = engine->resonance();
  const Failure* fault = !atF ? &atF.failure()
                         : resonance && !resonance->ok() && resonance->failure().fault
                             ? &resonance->failure()
                             : nullptr;
  if (fault != nullptr) {
    std::printf("%s\n", faultJson(engine->modelName(), fault->reason).c_str());
    std::fprintf(stderr, "strav calc: %s\n", fault->reason.c_str());
    return 1;
  }
  std::printf("%s\n", calcJson(*engine, *atF, resonance).c_str());
  return 0;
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
