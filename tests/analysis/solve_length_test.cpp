#include "analysis/solve_length.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/evaluation_pass.h"

namespace strav {
namespace {

// The window of the resonance search, as single precision holds it.
constexpr float kWindow = 0.01f;

/// The defaults with an open end (0 pF) and the open-end fringing added.
StubState openStub() {
  StubState s;
  setDefaultInputs(s);
  setTerminationKindText(s, "c");
  s.enteredC = 0;
  s.fringingOn = true;
  return s;
}

StubState reactancePassAt(StubState s, float l) {
  s.l = l;
  PassObserver quiet;
  runEvaluationPass(s, EvaluationStart::atTermination, quiet);
  return s;
}

/// What `strav calc --resonance` reports at length l: the converged frequency, or NaN.
float resonanceAt(StubState s, float l) {
  struct : PassObserver {
    void trialJudged(const StubState&, SearchOutcome outcome, float shown) override {
      if (outcome == SearchOutcome::kConverged) fres = shown;
    }
    float fres = NAN;
  } search;
  s.l = l;
  runEvaluationPass(s, EvaluationStart::atTermination, search);
  s.mode = OperatingMode::kResonance;
  enterResonanceMode(s, search);
  return search.fres;
}

TEST(SolveLength, PutsTheSeriesResonanceOfTheOpenStubAtTheTarget) {
  const StubState inputs = openStub();
  const LengthSolution solution = solveLength(inputs, {LengthGoal::kResonance, 3000});

  // The pass at exactly 3000 MHz, the termination converted there, is in the window.
  StubState atTarget = inputs;
  atTarget.f = 3000;
  EXPECT_LE(std::abs(reactancePassAt(atTarget, solution.l).X1), kWindow) << "l = " << solution.l;

  // The search from 3000 MHz at that length reports `reached`; near 3000 MHz X1 rises by about
  // 0.03 ohm per MHz, so the window spans well under 1 MHz and both frequencies lie inside it.
  EXPECT_EQ(resonanceAt(atTarget, solution.l), solution.reached);
  EXPECT_NEAR(solution.reached, 3000, 1.0);
  EXPECT_GT(solution.steps, 0);
  // The shortest such length: a quarter wave at 3000 MHz with vf about 0.56 is near 14 mm, less
  // the open-end extension.
  EXPECT_GT(solution.l, 10);
  EXPECT_LT(solution.l, 14);
}

TEST(SolveLength, ACapacitorIsTakenAtTheTargetFrequency) {
  // 0.5 pF at end 2: its reactance at 2000 MHz, not at f = 144 MHz, decides the length, so the
  // pass at 2000 MHz (as a sweep computes it) sees the resonance there. Held at its 144 MHz
  // reactance, the length came out 17.30 mm, where end 1 sees +19.9 ohm at 2000 MHz.
  StubState inputs = openStub();
  inputs.enteredC = 0.5f;
  const LengthSolution solution = solveLength(inputs, {LengthGoal::kResonance, 2000});
  StubState atTarget = inputs;
  atTarget.f = 2000;
  EXPECT_LE(std::abs(reactancePassAt(atTarget, solution.l).X1), kWindow) << "l = " << solution.l;
  EXPECT_NEAR(solution.reached, 2000, 1.0);
  EXPECT_LT(solution.l, 17);
}

TEST(SolveLength, ReachesReactanceCapacitanceAndInductanceTargetsAtF) {
  struct Case {
    LengthGoal goal;
    float value;
  };
  const Case cases[] = {{LengthGoal::kReactance, -300},
                        {LengthGoal::kReactance, 25},
                        {LengthGoal::kCapacitance, 2},
                        {LengthGoal::kCapacitance, -3},
                        {LengthGoal::kInductance, 40}};
  for (const Case& c : cases) {
    const LengthSolution solution = solveLength(openStub(), {c.goal, c.value});
    const StubState at = reactancePassAt(openStub(), solution.l);
    const float shown = c.goal == LengthGoal::kCapacitance  ? at.C1
                        : c.goal == LengthGoal::kInductance ? at.L1
                                                            : at.X1;
    // `reached` is what the pass at l shows, bit for bit ...
    EXPECT_EQ(shown, solution.reached) << c.value;
    // ... and a neighbouring single-precision length changes X1 by far less than 1e-4 here.
    EXPECT_NEAR(solution.reached, c.value, 1e-4 * std::abs(c.value)) << c.value;
  }
}

TEST(SolveLength, SaysWhyNoLengthReachesTheTarget) {
  struct Case {
    const char* what;
    StubState inputs;
    LengthTarget target;
    const char* message;
  };
  StubState noSections = openStub();
  noSections.n = -1;  // no section is walked: X1 is X2 at every length
  StubState shorted;
  setDefaultInputs(shorted);
  StubState noFrequency = openStub();
  noFrequency.f = 0;
  const Case cases[] = {
      {"X1 never changes", noSections, {LengthGoal::kReactance, 5}, "no length from 0 to"},
      {"a short has no resonance",
       shorted,
       {LengthGoal::kResonance, 3000},
       "ends without a resonance"},
      {"f = 0", noFrequency, {LengthGoal::kReactance, 5}, "needs f above 0"},
      {"fres = 0", openStub(), {LengthGoal::kResonance, 0}, "above 0 MHz"},
      {"C = 0", openStub(), {LengthGoal::kCapacitance, 0}, "must not be 0"},
  };
  for (const Case& c : cases) {
    try {
      solveLength(c.inputs, c.target);
      ADD_FAILURE() << c.what << ": a length was found";
    } catch (const NoLengthFound& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace strav
