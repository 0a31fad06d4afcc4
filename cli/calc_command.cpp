// `strav calc`: one evaluation pass (and, on request, the resonance search) from the command line,
// the resulting state printed as one JSON object.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "base/number_text.h"
#include "base/version.h"
#include "calc/evaluation_pass.h"
#include "calc/stub_state.h"
#include "cli/batch_command.h"
#include "cli/commands.h"
#include "analysis/real_text.h"
#include "analysis/state_json.h"
#include "cli/lossy_calc.h"
#include "cli/model_options.h"
#include "cli/option_text.h"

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
    "  --help, -h    this text\n"
    "  --version     the version of strav\n"
    "Prints the state as one JSON object with \"version\" first; a fault prints {\"version\": ...,\n"
    "\"fault\": message} and exits 1. With --resonance the object ends with \"fres\" (null when\n"
    "the search found no resonance, \"reason\" then says why), \"walks\" and \"trials\" ([f, X1]\n"
    "of each walk).\n";

struct CalcRequest {
  StubState state;
  bool resonance = false;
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

float parseReal(const std::string& option, const std::string& text) {
  return parseValue(option, text, singleFromNumber);
}

std::int16_t parseCount(const std::string& option, const std::string& text) {
  return parseValue(option, text, integerFromNumber);
}

/// The field a real-valued input option sets, or null for any other option.
float* inputField(StubState& s, const std::string& option) {
  if (option == "--Er") return &s.Er;
  if (option == "--h") return &s.h;
  if (option == "--t") return &s.t;
  if (option == "--w1") return &s.w1;
  if (option == "--w2") return &s.w2;
  if (option == "--l") return &s.l;
  if (option == "--f") return &s.f;
  return nullptr;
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
  bool w2Given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionArgument split = splitOption(args[i]);
    const std::string& option = split.name;
    std::optional<std::string>& value = split.attached;
    if (option == "--fringing" || option == "--resonance") {
      if (value) throw BadOption{option + " takes no value"};
      if (option == "--fringing")
        s.fringingOn = true;
      else
        request.resonance = true;
      continue;
    }
    float* field = inputField(s, option);
    const auto termination = terminationOption(option);
    if (!field && !termination && option != "--n") throw BadOption{"unknown option: " + option};
    if (!value) {
      if (i + 1 >= args.size()) throw BadOption{option + " needs a value"};
      value = args[++i];
    }
    if (field) {
      *field = parseReal(option, *value);
      if (option == "--w2") w2Given = true;
    } else if (termination) {
      if (s.terminationKind != TerminationKind::kNone && s.terminationKind != termination->first) {
        throw BadOption{"only one of --C, --L and --X may be given"};
      }
      s.terminationKind = termination->first;
      s.*(termination->second) = parseReal(option, *value);
    } else {
      s.n = parseCount(option, *value);
    }
  }
  // One section has one width, w2: as the n and w1 edits do on the screen, it follows w1.
  if (s.n == 1 && !w2Given) s.w2 = s.w1;
  return request;
}

/// Records what the resonance search did, walk by walk.
class SearchRecorder : public PassObserver {
 public:
  void searchStarting(const StubState&) override {
    searching_ = true;
    trials_.reserve(kSearchWalkBound);
  }
  void lineWalked(const StubState& s, float xRun) override {
    if (searching_) trials_.emplace_back(s.f, xRun);
  }
  void trialJudged(const StubState&, SearchOutcome outcome, float shownFrequency) override {
    if (outcome == SearchOutcome::kConverged) fres_ = shownFrequency;
  }

  /// The search's members of the JSON object: fres (null, with the reason, when the search ended
  /// without a resonance), walks, trials.
  std::string jsonMembers() const {
    std::string out = "\"fres\": " + (fres_ ? realText(*fres_) : std::string("null"));
    if (!fres_) {
      // The bound ends the search on its last walk; before it only a secant without slope can.
      out += ", \"reason\": " +
             jsonString(trials_.size() >= static_cast<std::size_t>(kSearchWalkBound)
                            ? "the search reached its bound of " +
                                  std::to_string(kSearchWalkBound) + " walks"
                            : std::string("the secant has no slope: two trials of the same X1"));
    }
    out += ", \"walks\": " + std::to_string(trials_.size()) + ", \"trials\": [";
    for (std::size_t i = 0; i < trials_.size(); ++i) {
      if (i > 0) out += ", ";
      out += "[" + realText(trials_[i].first) + ", " + realText(trials_[i].second) + "]";
    }
    return out + "]";
  }

 private:
  bool searching_ = false;
  std::optional<float> fres_;
  std::vector<std::pair<float, float>> trials_;
};

int calcCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(kModelHelp, stdout);
      std::fputs(kBatchHelp, stdout);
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
  try {
    std::vector<std::string> inputArgs = args;
    batch = takeBatchOptions(inputArgs);
    model = takeModelOptions(inputArgs);
    request = parseRequest(inputArgs);
  } catch (const ModelUsageError& bad) {
    return calcUsageError(bad.what());
  } catch (const BadOption& bad) {
    return calcUsageError(bad.reason);
  } catch (const BatchUsageError& bad) {
    return calcUsageError(bad.what());
  }
  if (model.model == LineModelKind::hjkj) {
    // The lossy model takes physical inputs only; a sweep checks its own frequencies.
    const LossyStub stub = lossyStubFromState(request.state, model.model, model.losses);
    const std::vector<std::string> errors =
        lossyInputErrors(stub, request.state.f, !batch.sweep.has_value());
    if (!errors.empty()) {
      std::string all;
      for (const std::string& error : errors) all += (all.empty() ? "" : "; ") + error;
      return calcUsageError(all);
    }
    if (!batch.any()) return runLossyCalc(request.state, model, request.resonance);
  }
  if (batch.any()) return runBatch(batch, request.state, request.resonance, model);

  StubState& s = request.state;
  SearchRecorder recorder;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, recorder);
    if (request.resonance) {
      s.mode = OperatingMode::kResonance;
      enterResonanceMode(s, recorder);
    }
  } catch (const Fault& fault) {
    std::printf("{%s, \"fault\": %s}\n", versionMember().c_str(),
                jsonString(fault.what()).c_str());
    std::fprintf(stderr, "strav calc: %s\n", fault.what());
    return 1;
  }

  std::string json = "{" + versionMember() + ", " + stubStateJson(s).substr(1);
  if (request.resonance) {
    json.pop_back();  // the closing brace; the search's members follow
    json += ", " + recorder.jsonMembers() + "}";
  }
  std::printf("%s\n", json.c_str());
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
