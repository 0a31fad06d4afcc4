#include "cli/screen_record.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/h75_stub_engine.h"
#include "analysis/real_text.h"
#include "analysis/state_json.h"
#include "base/fault.h"
#include "base/version.h"
#include "calc/evaluation_pass.h"
#include "calc/stub_state.h"

namespace strav {
namespace {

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

}  // namespace

int printScreenRecord(const StubSpec& stub, bool resonance) {
  StubState s = screenRecordOf(stub);
  // The record is the screen's, of the screen's model.
  const std::string head = "\"version\": " + jsonString(kStravVersion) +
                           ", \"model\": " + jsonString(h75ModelEntry().name());
  SearchRecorder recorder;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, recorder);
    if (resonance) {
      s.mode = OperatingMode::kResonance;
      enterResonanceMode(s, recorder);
    }
  } catch (const Fault& fault) {
    std::printf("{%s, \"fault\": %s}\n", head.c_str(), jsonString(fault.what()).c_str());
    std::fprintf(stderr, "strav calc: %s\n", fault.what());
    return 1;
  }

  std::string json = "{" + head + ", " + stubStateJson(s).substr(1);
  if (resonance) {
    json.pop_back();  // the closing brace; the search's members follow
    json += ", " + recorder.jsonMembers() + "}";
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

}  // namespace strav
