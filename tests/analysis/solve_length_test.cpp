// The length solve on every model, and the agreement of its own check with a sweep row and a
// pass at the same frequency, digit for digit.

#include "analysis/solve_length.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/sweep.h"

namespace strav {
namespace {

// The window of the resonance search, as single precision holds it.
constexpr float kWindow = 0.01f;

/// The defaults with an open end (0 pF) and the open-end fringing added.
StubSpec openStub() {
  StubSpec s;
  s.end = {EndKind::capacitance, 0};
  s.fringing = true;
  return s;
}

std::unique_ptr<StubEngine> engineOf(const char* model, const StubSpec& spec) {
  return findLineModel(model)->engine(spec);
}

LengthSolution solved(const char* model, const StubSpec& spec, LengthTarget target) {
  const Outcome<LengthSolution> solution = solveLength(*engineOf(model, spec), target);
  EXPECT_TRUE(solution.ok()) << model << ": " << solution.reason();
  return solution.ok() ? *solution : LengthSolution{};
}

TEST(SolveLength, PutsTheSeriesResonanceOfTheOpenStubAtTheTarget) {
  for (const char* model : {"h75", "hjkj"}) {
    const LengthSolution solution = solved(model, openStub(), {LengthGoal::kResonance, 3000, {}});
    // The pass at exactly 3000 MHz, the termination converted there, is in the window.
    EXPECT_EQ(solution.stub.f_MHz, 3000);
    EXPECT_EQ(solution.stub.l_mm, solution.l_mm);
    const auto atTarget = engineOf(model, solution.stub);
    EXPECT_LE(std::abs(atTarget->at(3000)->X1_ohm), kWindow) << model << " l = " << solution.l_mm;
    // The resonance run at that length reports `reached`, to the last digit.
    EXPECT_EQ(atTarget->resonance()->fres_MHz, solution.reached) << model;
    EXPECT_NEAR(solution.reached, 3000, 1.0) << model;
    EXPECT_GT(solution.steps, 0);
    // The shortest such length: a quarter wave at 3000 MHz with vf about 0.56 is near 14 mm,
    // less the open-end extension.
    EXPECT_GT(solution.l_mm, 10) << model;
    EXPECT_LT(solution.l_mm, 14) << model;
  }
  // On the screen's model l is a single and fres the screen's search; on hjkj both doubles, and
  // the search's 1e-12 of fres gives the target to 1e-8.
  const LengthSolution h75 = solved("h75", openStub(), {LengthGoal::kResonance, 3000, {}});
  EXPECT_EQ(h75.l_mm, double{static_cast<float>(h75.l_mm)});
  const LengthSolution hjkj = solved("hjkj", openStub(), {LengthGoal::kResonance, 3000, {}});
  EXPECT_NEAR(hjkj.reached, 3000, 1e-8);
}

TEST(SolveLength, ACapacitorIsTakenAtTheTargetFrequency) {
  // 0.5 pF at end 2: its reactance at 2000 MHz, not at f = 144 MHz, decides the length, so the
  // pass at 2000 MHz (as a sweep computes it) sees the resonance there. Held at its 144 MHz
  // reactance, the length came out 17.30 mm, where end 1 sees +19.9 ohm at 2000 MHz.
  StubSpec inputs = openStub();
  inputs.end.value = 0.5;
  const LengthSolution solution = solved("h75", inputs, {LengthGoal::kResonance, 2000, {}});
  EXPECT_LE(std::abs(solution.atF.X1_ohm), kWindow) << "l = " << solution.l_mm;
  EXPECT_NEAR(solution.reached, 2000, 1.0);
  EXPECT_LT(solution.l_mm, 17);
}

TEST(SolveLength, ReachesReactanceCapacitanceAndInductanceTargetsAtF) {
  struct Case {
    LengthGoal goal;
    double value;
  };
  const Case cases[] = {{LengthGoal::kReactance, -300},
                        {LengthGoal::kReactance, 25},
                        {LengthGoal::kCapacitance, 2},
                        {LengthGoal::kCapacitance, -3},
                        {LengthGoal::kInductance, 40}};
  for (const char* model : {"h75", "hjkj"}) {
    for (const Case& c : cases) {
      const LengthSolution solution = solved(model, openStub(), {c.goal, c.value, {}});
      const Outcome<EndOneView> at = engineOf(model, solution.stub)->at(144);
      ASSERT_TRUE(at.ok());
      const double shown = c.goal == LengthGoal::kCapacitance  ? at->C1_pF
                           : c.goal == LengthGoal::kInductance ? at->L1_nH
                                                               : at->X1_ohm;
      // `reached` is what the pass at l shows, to the last digit ...
      EXPECT_EQ(shown, solution.reached) << model << " " << c.value;
      // ... and a neighbouring length changes it by far less than 1e-4 here.
      EXPECT_NEAR(solution.reached, c.value, 1e-4 * std::abs(c.value)) << model << " " << c.value;
    }
  }
}

TEST(SolveLength, SaysWhyNoLengthReachesTheTarget) {
  struct Case {
    const char* what;
    StubSpec inputs;
    LengthTarget target;
    const char* message;
  };
  StubSpec shorted;
  const Case cases[] = {
      {"a short has no resonance", shorted, {LengthGoal::kResonance, 3000, {}}, "finds none"},
      {"fres = 0", openStub(), {LengthGoal::kResonance, 0, {}}, "above 0 MHz"},
      {"C = 0", openStub(), {LengthGoal::kCapacitance, 0, {}}, "must not be 0"},
  };
  for (const Case& c : cases) {
    const Outcome<LengthSolution> solution = solveLength(*engineOf("h75", c.inputs), c.target);
    ASSERT_FALSE(solution.ok()) << c.what;
    EXPECT_NE(solution.reason().find(c.message), std::string::npos)
        << c.what << ": " << solution.reason();
  }
}

TEST(SolveLength, TheScreensModelFindsTheLengthsItFoundBeforeTheEngines) {
  // The solutions `strav calc --solve-l` printed before it computed through the stub engine,
  // each a single: the same length, value and lengths tried.
  struct Case {
    StubSpec stub;
    LengthTarget target;
    float l, reached;
    int steps;
  };
  StubSpec openEnd = openStub();
  StubSpec halfPicofarad = openStub();
  halfPicofarad.end.value = 0.5;
  StubSpec taper;
  taper.substrate.Er = 8.9;
  taper.substrate.h_mm = 1.25;
  taper.w1_mm = 2.23;
  taper.w2_mm = 5.72;
  taper.end = {EndKind::capacitance, 0};
  const Case cases[] = {
      {openEnd, {LengthGoal::kReactance, 7.5, {}}, 271.60718f, 7.4999967f, 38},
      {openEnd, {LengthGoal::kInductance, 7.5, {}}, 269.83698f, 7.4999943f, 38},
      {halfPicofarad, {LengthGoal::kResonance, 2000, {}}, 13.5776825f, 1999.9984f, 34},
      {taper, {LengthGoal::kInductance, -16.1, {}}, 121.35003f, -16.099995f, 34},
  };
  for (const Case& c : cases) {
    const LengthSolution s = solved("h75", c.stub, c.target);
    EXPECT_EQ(s.l_mm, double{c.l}) << c.target.value;
    EXPECT_EQ(s.reached, double{c.reached}) << c.target.value;
    EXPECT_EQ(s.steps, c.steps) << c.target.value;
  }
}

TEST(SolveLength, ACapacitanceTargetJustPastAPoleIsTheShortestLength) {
  // C1 = -1/(w X1) reaches a positive target just past a pole of X1, where X1 rises from minus
  // infinity through the target's reactance within one grid step: compared as a reactance, that
  // rise hides between two grid lengths and the search went on to 685.88 mm. As C1 it is found.
  StubSpec shorted;
  shorted.substrate.Er = 8.5;
  shorted.substrate.h_mm = 1.07;
  shorted.w1_mm = 3.94;
  shorted.w2_mm = 1;
  shorted.n = 2;
  for (const char* model : {"h75", "hjkj"}) {
    const LengthSolution s = solved(model, shorted, {LengthGoal::kCapacitance, 1.7, {}});
    EXPECT_LT(s.l_mm, 170) << model;
    EXPECT_NEAR(s.reached, 1.7, 1e-5) << model;
    EXPECT_EQ(engineOf(model, s.stub)->at(144)->C1_pF, s.reached) << model;
  }
}

/// A table of stubs for the agreement of the three ways to one number.
std::vector<StubSpec> agreementStubs() {
  std::vector<StubSpec> stubs;
  for (const auto& [n, kind, value, fringing] :
       {std::tuple{8, EndKind::capacitance, 0.0, true}, std::tuple{1, EndKind::capacitance, 0.7, false},
        std::tuple{5, EndKind::inductance, 12.0, true}, std::tuple{3, EndKind::reactance, -40.0, false},
        std::tuple{13, EndKind::shorted, 0.0, true}}) {
    StubSpec s;
    s.n = n;
    if (n == 1) s.w2_mm = s.w1_mm;
    s.end = {kind, value};
    s.fringing = fringing;
    s.f_MHz = 1500;
    s.substrate.tand = 0.005;
    stubs.push_back(s);
  }
  return stubs;
}

TEST(OneNumberEveryWay, SweepRowPassAndSolveCheckAgreeInEveryDigit) {
  for (const LineModelEntry* model : lineModels()) {
    for (StubSpec spec : agreementStubs()) {
      if (!model->lossy()) spec.substrate.tand = 0;
      const auto engine = model->engine(spec);
      const Outcome<LengthSolution> solution =
          solveLength(*engine, {LengthGoal::kReactance, 20, {}});
      ASSERT_TRUE(solution.ok()) << model->name() << ": " << solution.reason();
      const auto solvedEngine = model->engine(solution->stub);
      const double F = solution->stub.f_MHz;
      // The sweep F:F:1 on the stub at the solved length, and the pass at F.
      SweepRange range;
      range.first_MHz = range.last_MHz = F;
      range.count = 1;
      const Outcome<std::vector<double>> grid = sweepFrequencies(range, model->precision());
      ASSERT_TRUE(grid.ok());
      const Sweep sweep = runSweep(*solvedEngine, *grid);
      ASSERT_TRUE(sweep.rows.at(0).ok());
      const EndOneView& row = *sweep.rows[0].view;
      const EndOneView pass = *solvedEngine->at(F);
      for (const auto& [name, a, b, c] :
           {std::tuple{"X1", row.X1_ohm, pass.X1_ohm, solution->atF.X1_ohm},
            std::tuple{"C1", row.C1_pF, pass.C1_pF, solution->atF.C1_pF},
            std::tuple{"L1", row.L1_nH, pass.L1_nH, solution->atF.L1_nH},
            std::tuple{"R1", row.R1_ohm, pass.R1_ohm, solution->atF.R1_ohm}}) {
        EXPECT_EQ(a, b) << model->name() << " " << name;
        EXPECT_EQ(b, c) << model->name() << " " << name;
      }
      EXPECT_EQ(sweep.rows[0].f_MHz, F);
      EXPECT_EQ(solution->reached, solution->atF.X1_ohm);
    }
  }
}

}  // namespace
}  // namespace strav
