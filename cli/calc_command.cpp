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
#include "cli/option_help.h"
#include "cli/option_parser.h"

namespace strav {
namespace {

struct CalcRequest {
  StubState state;
  bool resonance = false;
};

/// The termination options and the entered value each sets.
struct TerminationOption {
  OptionId option;
  TerminationKind kind;
  float StubState::*entered;
};
constexpr TerminationOption kTerminations[] = {
    {OptionId::C, TerminationKind::kC, &StubState::enteredC},
    {OptionId::L, TerminationKind::kL, &StubState::enteredL},
    {OptionId::X, TerminationKind::kX, &StubState::enteredX},
};

/// The inputs as the screen's record holds them: each number the single the screen reads from
/// the same text.
CalcRequest calcRequestFrom(const ParsedOptions& options) {
  CalcRequest request;
  StubState& s = request.state;
  setDefaultInputs(s);
  s.tuningStep = 1.0f;
  const std::pair<OptionId, float StubState::*> reals[] = {
      {OptionId::Er, &StubState::Er}, {OptionId::h, &StubState::h},   {OptionId::t, &StubState::t},
      {OptionId::w1, &StubState::w1}, {OptionId::w2, &StubState::w2}, {OptionId::l, &StubState::l},
      {OptionId::f, &StubState::f}};
  for (const auto& [option, field] : reals)
    if (const std::optional<double> value = options.real(option))
      s.*field = static_cast<float>(*value);
  s.n = static_cast<std::int16_t>(options.whole(OptionId::n, s.n));
  for (const TerminationOption& termination : kTerminations) {
    const std::optional<double> value = options.real(termination.option);
    if (!value) continue;
    if (s.terminationKind != TerminationKind::kNone)
      throw UsageError("only one of --C, --L and --X may be given");
    s.terminationKind = termination.kind;
    s.*termination.entered = static_cast<float>(*value);
  }
  s.fringingOn = options.has(OptionId::fringing);
  request.resonance = options.has(OptionId::resonance);
  // One section has one width, w2: as the n and w1 edits do on the screen, it follows w1.
  if (s.n == 1 && !options.has(OptionId::w2)) s.w2 = s.w1;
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
  CalcRequest request;
  BatchOptions batch;
  ModelOptions model;
  try {
    const ParsedOptions options = parseOptions(CommandId::calc, args);
    if (options.helpAsked) return printHelp(CommandId::calc);
    if (options.versionAsked) return printVersion();
    request = calcRequestFrom(options);
    batch = batchOptionsFrom(options);
    model = modelOptionsFrom(options);
  } catch (const UsageError& bad) {
    return reportUsageError(commandName(CommandId::calc), bad);
  }
  if (model.model == LineModelKind::hjkj && !batch.any())
    return runLossyCalc(request.state, model, request.resonance);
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
