#include "calc/evaluation_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/fault.h"

// Exact expected values come from the independent Python reading of the calculation rules
// (tests/calc/reference_model.py); approximate ones are the rounded worked examples.

namespace strav {
namespace {

/// Records every hook as one line, with the values the screen would print at that moment.
class HookLog : public PassObserver {
 public:
  void terminationConverting(const StubState&) override { lines.push_back("marked"); }
  void terminationConverted(const StubState&) override { lines.push_back("converted"); }
  void stripSettled(const StubState&) override { lines.push_back("picture"); }
  void openEndComputed(const StubState&) override { lines.push_back("Cf"); }
  void lineWalked(const StubState& s, float xRun) override {
    lines.push_back("walked");
    trials.push_back({s.f, xRun});
  }
  void reactanceComputed(const StubState&) override { lines.push_back("results"); }
  void searchStarting(const StubState& s) override {
    lines.push_back("entered");
    fAtEntry = s.f;
    trials.clear();
  }
  void trialWalked(const StubState&) override { lines.push_back("step"); }
  void trialJudged(const StubState& s, SearchOutcome outcome, float shown) override {
    static const char* const kNames[] = {"below", "above", "converged", "abandoned"};
    lines.push_back(kNames[static_cast<int>(outcome)]);
    outcomes.push_back(kNames[static_cast<int>(outcome)]);
    lastOutcome = outcome;
    lastShown = shown;
    fAtStep.push_back(s.f);
  }

  struct Trial {
    float f, x;
  };
  std::vector<std::string> lines;
  std::vector<std::string> outcomes;
  std::vector<Trial> trials;
  std::vector<float> fAtStep;
  float fAtEntry = 0;
  SearchOutcome lastOutcome = SearchOutcome::kAbandoned;
  float lastShown = 0;
};

/// The defaults with a termination: "c" 0 pF (an open end) unless said otherwise.
StubState stub(const char* kind = "c", float value = 0.0f, bool fringing = false) {
  StubState s;
  setDefaultInputs(s);
  setTerminationKindText(s, kind);
  s.enteredC = s.enteredL = s.enteredX = value;
  s.fringingOn = fringing;
  return s;
}

StubState evaluated(StubState s) {
  HookLog log;
  runEvaluationPass(s, EvaluationStart::atTermination, log);
  return s;
}

std::string faultOf(StubState s, bool resonance = false) {
  HookLog log;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, log);
    if (resonance) {
      s.mode = OperatingMode::kResonance;
      enterResonanceMode(s, log);
    }
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "";
}

TEST(EvaluationPass, ReactanceResultsOfTheWorkedExamples) {
  struct Case {
    const char* name;
    StubState in;
    float C2, L2, X2, X1, C1, L1;
  } cases[] = {
      // 0 pF acts as 1e-5 pF: an open end.
      {"open end, fringing", stub("c", 0, true), 9.999999747378752e-06f, -122156336.0f,
       -110524360.0f, -1053.40380859375f, 1.0492116212844849f, -1164.267822265625f},
      {"5 pF", stub("c", 5), 5.0f, -244.3126678466797f, -221.0487060546875f, -182.03253173828125f,
       6.071681499481201f, -201.19027709960938f},
      {"10 nH", stub("l", 10), -122.15633392333984f, 10.0f, 9.047779083251953f, 12.651585578918457f,
       -87.3600845336914f, 13.983083724975586f},
      // No kind: C2 = L2 = X2 = 0 stay, and the walk starts from a short.
      {"no kind", stub(""), 0, 0, 0, 3.508692502975464f, -315.0015563964844f, 3.877959728240967f},
  };
  for (const Case& c : cases) {
    const StubState s = evaluated(c.in);
    EXPECT_EQ(s.C2, c.C2) << c.name;
    EXPECT_EQ(s.L2, c.L2) << c.name;
    EXPECT_EQ(s.X2, c.X2) << c.name;
    EXPECT_EQ(s.X1, c.X1) << c.name;
    EXPECT_EQ(s.C1, c.C1) << c.name;
    EXPECT_EQ(s.L1, c.L1) << c.name;
    EXPECT_EQ(s.Zo, 84.76068878173828f) << c.name << ": Zo of the last section, width w1";
    EXPECT_EQ(s.dl, 0.620776355266571f) << c.name;
    EXPECT_EQ(s.Cf, 0.04983895644545555f) << c.name;
    EXPECT_EQ(s.lOverLambda, 0.0f) << c.name << ": only for n = 1";
    EXPECT_EQ(s.f, 144.0f) << c.name;
  }
}

TEST(EvaluationPass, OneSectionStripShowsZoAndElectricalLength) {
  StubState in = stub("c", 0, true);
  in.n = 1;
  in.w1 = 3.0f;
  const StubState s = evaluated(in);
  EXPECT_EQ(s.X1, -842.0198364257812f);
  EXPECT_EQ(s.C1, 1.3126099109649658f);
  EXPECT_EQ(s.Zo, 49.7783088684082f);
  EXPECT_EQ(s.lOverLambda, 0.008848551660776138f);

  // With w1 != w2 the only section still has the width w2.
  in.w1 = 1.0f;
  EXPECT_EQ(evaluated(in).X1, s.X1);
}

TEST(EvaluationPass, FringingLengthensOnlyTheFirstSection) {
  const StubState off = evaluated(stub("c", 0, false));
  const StubState on = evaluated(stub("c", 0, true));
  EXPECT_EQ(off.Cf, on.Cf);
  EXPECT_EQ(off.dl, on.dl);
  EXPECT_NE(off.X1, on.X1);
  // The open end lengthened by dl at the widest section reads as more capacitance at end 1.
  EXPECT_GT(on.C1, off.C1);
  // One section of l + dl with fringing is the same walk as one section of length l + dl without.
  StubState oneOn = stub("c", 0, true);
  oneOn.n = 1;
  StubState oneOff = oneOn;
  oneOff.fringingOn = false;
  oneOff.l = static_cast<float>(double{oneOn.l} + double{on.dl});
  EXPECT_EQ(evaluated(oneOn).X1, evaluated(oneOff).X1);
}

TEST(EvaluationPass, SectionCountEdges) {
  // A negative count walks nothing: X1 = X2, the line quantities are those at w2.
  StubState negative = stub("c", 5);
  negative.n = -3;
  const StubState s = evaluated(negative);
  EXPECT_EQ(s.X1, s.X2);
  EXPECT_EQ(s.Zo, 49.7783088684082f);

  struct Case {
    const char* name;
    std::int16_t n;
    const char* fault;
  } faults[] = {
      {"n = 0: l/n", 0, "Division by zero"},
      {"n = -32768: n - 1 beyond 16 bits", -32768, "Overflow"},
  };
  for (const Case& c : faults) {
    StubState in = stub();
    in.n = c.n;
    EXPECT_EQ(faultOf(in), c.fault) << c.name;
  }
}

TEST(EvaluationPass, ZeroFrequencyIsGuardedInThePlaceThatMeetsItFirst) {
  // No kind: the section loop replaces f = 0 by 1e-4 and the field keeps it.
  StubState noKind = stub("");
  noKind.f = 0;
  const StubState walked = evaluated(noKind);
  EXPECT_EQ(walked.f, 1.0e-4f);
  EXPECT_EQ(walked.X1, 0.0007541145896539092f);

  // With a kind the termination conversion meets it first and makes it 1e-5.
  StubState inductive = stub("l", 10);
  inductive.f = 0;
  EXPECT_EQ(evaluated(inductive).f, 1.0e-5f);
}

TEST(EvaluationPass, HooksFollowTheStagesOfEachStart) {
  struct Case {
    EvaluationStart start;
    std::vector<std::string> lines;
  } cases[] = {
      {EvaluationStart::atTermination,
       {"marked", "converted", "picture", "Cf", "walked", "results"}},
      {EvaluationStart::atPicture, {"picture", "Cf", "walked", "results"}},
      {EvaluationStart::atLineWalk, {"Cf", "walked", "results"}},
  };
  for (const Case& c : cases) {
    StubState s = stub("c", 5);
    HookLog log;
    runEvaluationPass(s, c.start, log);
    EXPECT_EQ(log.lines, c.lines) << static_cast<int>(c.start);
  }

  // A fault ends the pass where it strikes: n = 0 divides after Cf is known, before any walk.
  StubState broken = stub();
  broken.n = 0;
  HookLog log;
  EXPECT_THROW(runEvaluationPass(broken, EvaluationStart::atTermination, log), Fault);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"marked", "converted", "picture", "Cf"}));
}

TEST(EvaluationPass, OnlyTheTerminationStageChangesTheTermination) {
  StubState s = evaluated(stub("c", 5));
  const float x2 = s.X2;
  s.enteredC = 10;
  s.f = 300;
  HookLog log;
  runEvaluationPass(s, EvaluationStart::atPicture, log);
  EXPECT_EQ(s.C2, 5.0f);
  EXPECT_EQ(s.X2, x2);
  runEvaluationPass(s, EvaluationStart::atTermination, log);
  EXPECT_EQ(s.C2, 10.0f);
  EXPECT_NE(s.X2, x2);
}

struct SearchResult {
  StubState s;
  HookLog log;
};

SearchResult searched(StubState in, int bound = kSearchWalkBound) {
  SearchResult r{in, {}};
  runEvaluationPass(r.s, EvaluationStart::atTermination, r.log);
  r.s.mode = OperatingMode::kResonance;
  enterResonanceMode(r.s, r.log, {.walkBound = bound});
  return r;
}

TEST(ResonanceSearch, ConvergesOnTheWorkedExamples) {
  StubState oneSection = stub("c", 0, true);
  oneSection.n = 1;
  oneSection.w1 = 3.0f;
  struct Case {
    const char* name;
    StubState in;
    float fres;
    std::size_t walks;
    float X2;
  } cases[] = {
      {"open end, fringing", stub("c", 0, true), 3427.57568359375f, 19, -110524360.0f},
      {"open end", stub("c", 0, false), 3654.464599609375f, 19, -110524360.0f},
      {"one section, fringing", oneSection, 3830.653564453125f, 20, -110524360.0f},
      // X2 stays the -221 ohm it has at 144 MHz through the whole search.
      {"5 pF", stub("c", 5), 3052.462890625f, 8, -221.0487060546875f},
  };
  for (const Case& c : cases) {
    const SearchResult r = searched(c.in);
    EXPECT_EQ(r.log.lastOutcome, SearchOutcome::kConverged) << c.name;
    EXPECT_EQ(r.log.lastShown, c.fres) << c.name;
    EXPECT_EQ(r.log.trials.size(), c.walks) << c.name;
    EXPECT_EQ(r.log.fAtEntry, 144.0f) << c.name;
    EXPECT_EQ(r.s.fSaved, 144.0f) << c.name;
    EXPECT_EQ(r.s.f, 144.0f) << c.name << ": the user's f is back";
    EXPECT_EQ(r.s.X2, c.X2) << c.name;
  }
}

TEST(ResonanceSearch, TrialsFollowTheSecantFromTwoMegahertz) {
  const SearchResult r = searched(stub("c", 0, true));
  ASSERT_GE(r.log.trials.size(), 10u);
  const double expected[] = {2, 5.15, 7.15, 12.3, 19.5, 31.8, 51.2, 83.0, 134, 217};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NEAR(r.log.trials[i].f, expected[i], expected[i] * 0.005) << "trial " << i;
  }
  EXPECT_EQ(r.log.trials[1].f, 5.151201248168945f);
  // Every trial but the last steps from below (X < -0.01, an open stub below resonance) and
  // shows its frequency while f is still that trial.
  std::vector<std::string> expectedSteps(r.log.trials.size() - 1, "below");
  expectedSteps.push_back("converged");
  EXPECT_EQ(r.log.outcomes, expectedSteps);
  for (std::size_t i = 0; i + 1 < r.log.trials.size(); ++i) {
    EXPECT_EQ(r.log.fAtStep[i], r.log.trials[i].f) << "step " << i;
  }
  EXPECT_EQ(r.log.fAtStep.back(), 144.0f) << "converged: f is fSaved again";
  // The search leaves its last point behind for the next one.
  EXPECT_EQ(r.s.fPrev, 3421.843505859375f);
  EXPECT_EQ(r.s.xPrev, -0.17244327068328857f);
  EXPECT_EQ(r.s.fNext, 3427.57568359375f);
}

TEST(ResonanceSearch, HooksOfTheEntry) {
  const SearchResult r = searched(stub("c", 5));
  const std::vector<std::string> start(r.log.lines.begin(), r.log.lines.begin() + 14);
  EXPECT_EQ(start, (std::vector<std::string>{"marked", "converted", "picture", "Cf", "walked",
                                             "results", "entered", "Cf", "walked", "step", "below",
                                             "Cf", "walked", "step"}));
  EXPECT_EQ(r.log.trials.front().f, 2.0f);
}

TEST(ResonanceSearch, ANewSearchStartsFromTheLastPoint) {
  SearchResult r = searched(stub("c", 0, true));
  r.s.l = 11.0f;  // the right arrow key
  HookLog next;
  runEvaluationPass(r.s, EvaluationStart::atPicture, next);
  ASSERT_EQ(next.trials.size(), 5u);
  EXPECT_EQ(next.trials.front().f, 144.0f);
  EXPECT_NEAR(next.trials[1].f, 3.42e3, 0.01e3);
  EXPECT_NEAR(next.lastShown, 3.13e3, 0.01e3);
  EXPECT_EQ(r.s.f, 144.0f);

  // Back to reactance mode: the results at the user's f are as before the search.
  StubState before = stub("c", 0, true);
  before.l = 11.0f;
  before = evaluated(before);
  r.s.mode = OperatingMode::kReactance;
  runEvaluationPass(r.s, EvaluationStart::atTermination, next);
  EXPECT_EQ(r.s.X1, before.X1);
  EXPECT_EQ(r.s.C1, before.C1);
}

TEST(ResonanceSearch, ASecantWithoutSlopeEndsWithoutAResonance) {
  // A short or inductive end: the second walk gives the same X as the first, and the step would
  // divide by zero. The search ends quietly instead, f back and the inputs as they were.
  for (const StubState& end : {stub("l", 10), stub("")}) {
    EXPECT_EQ(faultOf(end, true), "") << terminationKindText(end);
    const SearchResult r = searched(end);
    EXPECT_EQ(r.log.outcomes, (std::vector<std::string>{"above", "abandoned"}))
        << terminationKindText(end);
    EXPECT_EQ(r.s.f, 144.0f);
    EXPECT_EQ(r.s.l, 10.0f);
  }
}

TEST(ResonanceSearch, ASearchOnItsOwnPreviousPointStartsAgainFromTheEntrysPoint) {
  // An open one-section stub on FR4 cut to resonate near f: the search after the entry starts at
  // f and ends on its second walk, so the next one (Enter, nothing changed) walks its previous
  // point again. It steps from the entry's point and finds the same resonance.
  StubState s = stub("c", 0, true);
  s.Er = 4.4f;
  s.t = 35.0f;
  s.n = 1;
  s.w1 = 3.0f;
  s.l = 31.0f;
  s.f = 1296.0f;
  SearchResult r = searched(s);
  ASSERT_EQ(r.log.lastOutcome, SearchOutcome::kConverged);
  std::vector<float> shown;
  for (int enter = 0; enter < 3; ++enter) {
    HookLog again;
    runEvaluationPass(r.s, EvaluationStart::atPicture, again);
    EXPECT_EQ(again.lastOutcome, SearchOutcome::kConverged) << enter;
    shown.push_back(again.lastShown);
    EXPECT_EQ(r.s.f, 1296.0f);
  }
  EXPECT_NEAR(shown[0], 1299.6f, 0.1f);
  EXPECT_NEAR(shown[1], shown[0], 0.1f);
  EXPECT_EQ(shown[2], shown[1]);
}

TEST(ResonanceSearch, WindowEndsAreInsideAndTheBoundAbandons) {
  struct Case {
    float x;
    SearchOutcome outcome;
  } cases[] = {
      {-0.01f, SearchOutcome::kConverged},
      {0.01f, SearchOutcome::kConverged},
      {0.0f, SearchOutcome::kConverged},
      {std::nextafter(-0.01f, -1.0f), SearchOutcome::kBelow},
      {std::nextafter(0.01f, 1.0f), SearchOutcome::kAbove},
  };
  for (const Case& c : cases) {
    StubState s = stub();
    s.f = 2.0f;
    s.fPrev = 1.0f;
    s.xPrev = -100000.0f;
    EXPECT_EQ(judgeTrial(s, s.f, c.x, {}), c.outcome) << c.x;
  }

  // fNext = ((f - fPrev)/(xPrev - X)) X + f, and the previous point moves to (f, X).
  StubState s = stub();
  s.f = -3.0f;
  s.fPrev = 1.0f;
  s.xPrev = 4.0f;
  EXPECT_EQ(judgeTrial(s, s.f, 2.0f, {}), SearchOutcome::kAbove);
  EXPECT_EQ(s.fNext, -7.0f);
  EXPECT_EQ(s.fPrev, -3.0f);
  EXPECT_EQ(s.xPrev, 2.0f);
  EXPECT_EQ(shownTrialFrequency(s.f, SearchOutcome::kAbove), 3.0f);
  EXPECT_EQ(shownTrialFrequency(s.f, SearchOutcome::kBelow), -3.0f);

  // At the bound the search gives up quietly: f back, no fault, the previous point kept.
  const SearchResult r = searched(stub("c", 0, true), 5);
  EXPECT_EQ(r.log.lastOutcome, SearchOutcome::kAbandoned);
  EXPECT_EQ(r.log.trials.size(), 5u);
  EXPECT_EQ(r.s.f, 144.0f);
  EXPECT_EQ(r.log.fAtStep.back(), 144.0f);
  EXPECT_EQ(r.s.fPrev, r.log.trials[3].f);
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

/// Every real of the state as its bits, so that two states compare bit for bit.
std::vector<std::uint32_t> realBits(const StubState& s) {
  std::vector<std::uint32_t> bits;
  for (float v : {s.Er, s.h,  s.t,           s.w1,     s.w2,    s.l,     s.f,    s.C2,
                  s.X2, s.L2, s.C1,          s.L1,     s.X1,    s.Zo,    s.eeff, s.vf,
                  s.dl, s.Cf, s.lOverLambda, s.fSaved, s.fPrev, s.xPrev, s.fNext}) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    bits.push_back(b);
  }
  return bits;
}

/// A pass at the user's f, then a whole search, the section models reused or not; the fault's
/// message, or "" when the search ended.
std::string searchFrom(bool reuse, StubState& s, HookLog& log) {
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, log);
    s.mode = OperatingMode::kResonance;
    enterResonanceMode(s, log, {.reuseStripModels = reuse});
    return "";
  } catch (const Fault& fault) {
    return fault.what();
  }
}

TEST(ResonanceSearch, StripModelsTakenFromTheFirstWalkGiveThePlainBits) {
  struct Case {
    const char* kind;
    float value;
    std::int16_t n;
    float w1, w2, h, t;
  };
  const Case cases[] = {
      {"c", 0, 8, 1, 3, 1.6f, 30},  {"c", 0, 1, 3, 3, 1.6f, 30},
      {"c", 5, 8, 1, 3, 1.6f, 30},  {"c", 0, 300, 0.1f, 12, 0.8f, 5},
      {"c", 0, 8, 0, 3, 0, 0},      {"x", -40, 50, 2, 0.2f, 1.6f, 30},
      {"l", 10, 8, 1, 3, 1.6f, 30},  // divides by zero on the second walk
      {"c", 0, -3, 1, 3, 1.6f, 30}, {"c", 1, 8, 1, 3, 1.6f, 400},
  };
  for (const Case& c : cases) {
    StubState start = stub(c.kind, c.value, true);
    start.n = c.n;
    start.w1 = c.w1;
    start.w2 = c.w2;
    start.h = c.h;
    start.t = c.t;
    StubState plain = start, reused = start;
    HookLog plainLog, reusedLog;
    const std::string plainFault = searchFrom(false, plain, plainLog);
    const std::string reusedFault = searchFrom(true, reused, reusedLog);
    SCOPED_TRACE(std::string(c.kind) + " n=" + std::to_string(c.n));
    EXPECT_EQ(reusedFault, plainFault);
    EXPECT_EQ(realBits(reused), realBits(plain));
    EXPECT_EQ(reusedLog.lines, plainLog.lines);
    ASSERT_EQ(reusedLog.trials.size(), plainLog.trials.size());
    for (std::size_t i = 0; i < plainLog.trials.size(); ++i) {
      EXPECT_EQ(reusedLog.trials[i].x, plainLog.trials[i].x) << "walk " << i + 1;
    }
  }
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

// The reusing search takes its line models from the first walk and its arctangent, sine and cosine
// from the quick evaluations wherever they are proven to give the library's bits: over many random
// strips, faults part way included, it must leave every field and every walk as the plain one does.
TEST(ResonanceSearch, ReusingSearchMatchesThePlainOneOverRandomStrips) {
  std::mt19937_64 rng(20261222);
  auto uniform = [&](double lo, double hi) {
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
  };
  const char* const kinds[] = {"c", "l", "x", ""};
  int faults = 0;
  for (int i = 0; i < 20000; ++i) {
    StubState start;
    setDefaultInputs(start);
    start.Er = uniform(1, 12);
    start.h = uniform(0.05, 5);
    start.t = uniform(0, 100);
    // One strip in four narrows to a hair at end 1, where the model's thickness correction
    // fails part way along the walk.
    start.w1 = i % 4 == 0 ? uniform(1e-7, 1e-5) : uniform(0.02, 12);
    start.w2 = uniform(0.02, 12);
    start.n = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 40)(rng));
    start.l = uniform(0.1, 200);
    start.f = uniform(1, 20000);
    setTerminationKindText(start, kinds[rng() % 4]);
    start.enteredC = rng() % 3 == 0 ? 0.0f : uniform(0, 20);
    start.enteredL = uniform(0, 100);
    start.enteredX = uniform(-500, 500);
    start.fringingOn = rng() % 2 == 1;
    StubState plain = start, reused = start;
    HookLog plainLog, reusedLog;
    const std::string plainFault = searchFrom(false, plain, plainLog);
    ASSERT_EQ(searchFrom(true, reused, reusedLog), plainFault) << "case " << i;
    if (!plainFault.empty()) ++faults;
    ASSERT_EQ(realBits(reused), realBits(plain)) << "case " << i;
    ASSERT_EQ(reusedLog.trials.size(), plainLog.trials.size()) << "case " << i;
    for (std::size_t k = 0; k < plainLog.trials.size(); ++k) {
      ASSERT_EQ(reusedLog.trials[k].x, plainLog.trials[k].x) << "case " << i << " walk " << k + 1;
    }
  }
  EXPECT_GT(faults, 1000) << "the cases should include many faults";
}

}  // namespace
}  // namespace strav
