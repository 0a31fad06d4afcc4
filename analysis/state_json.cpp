#include "analysis/state_json.h"

#include "analysis/json_writer.h"
#include "base/version.h"
#include "calc/resonance.h"

namespace strav {
std::string stubStateJson(const StubState& s) {
  JsonObject w;
  w.real("Er", s.Er);
  w.real("h", s.h);
  w.real("t", s.t);
  w.real("w1", s.w1);
  w.real("w2", s.w2);
  w.integer("n", s.n);
  w.real("l", s.l);
  w.real("f", s.f);
  w.real("C2", s.C2);
  w.real("X2", s.X2);
  w.real("L2", s.L2);
  w.text("terminationKind", terminationKindText(s));
  w.real("enteredC", s.enteredC);
  w.real("enteredL", s.enteredL);
  w.real("enteredX", s.enteredX);
  w.integer("mode", static_cast<int>(s.mode));
  w.integer("fringingOn", s.fringingOn ? 1 : 0);
  w.real("tuningStep", s.tuningStep);
  w.text("lastKey", s.lastKey.text());
  w.integer("enteredN", s.enteredN);
  w.real("C1", s.C1);
  w.real("L1", s.L1);
  w.real("X1", s.X1);
  w.real("Zo", s.Zo);
  w.real("eeff", s.eeff);
  w.real("vf", s.vf);
  w.real("dl", s.dl);
  w.real("Cf", s.Cf);
  w.real("lOverLambda", s.lOverLambda);
  w.real("fSaved", s.fSaved);
  w.real("fPrev", s.fPrev);
  w.real("xPrev", s.xPrev);
  w.real("fNext", s.fNext);
  return w.finish();
}

std::string screenRecordJson(const ScreenRecordRun& run) {
  // The record is the screen's, so its model is always the screen's.
  std::string json = "{\"version\": " + jsonString(kStravVersion) + ", \"model\": \"h75\", " +
                     stubStateJson(run.record).substr(1);
  if (!run.searched) return json;
  json.pop_back();  // the closing brace; the search's members follow
  json += ", \"fres\": " + (run.fres ? realText(*run.fres) : std::string("null"));
  if (!run.fres) {
    json += ", \"reason\": " +
            jsonString(run.walkBoundReached
                           ? "the search reached its bound of " +
                                 std::to_string(kSearchWalkBound) + " walks"
                           : std::string("the secant has no slope: two trials of the same X1"));
  }
  json += ", \"walks\": " + std::to_string(run.trials.size()) + ", \"trials\": [";
  for (std::size_t i = 0; i < run.trials.size(); ++i) {
    if (i > 0) json += ", ";
    json += "[" + realText(run.trials[i].first) + ", " + realText(run.trials[i].second) + "]";
  }
  return json + "]}";
}

std::string screenRecordFaultJson(const std::string& reason) {
  return "{\"version\": " + jsonString(kStravVersion) + ", \"model\": \"h75\", \"fault\": " +
         jsonString(reason) + "}";
}

}  // namespace strav
