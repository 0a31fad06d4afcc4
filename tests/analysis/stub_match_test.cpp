// The single shunt-stub match: the lossless closed form on an ideal line, the solve on the
// model's own lossy, dispersive lines for loads across the Smith chart (each solution walked to
// below -60 dB at f), and the special cases.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/match/lossless_match.h"
#include "analysis/match/stub_match.h"

namespace strav {
namespace {

constexpr double kPi = std::numbers::pi;

/// The reflection of the ideal built match: the lossless line and stub against z0.
std::complex<double> losslessReflection(std::complex<double> ZL, double z0, const LosslessLine& line,
                                        StubEnd end, const StubPlacement& p) {
  const std::complex<double> j(0, 1);
  const double Zo = line.Zo_ohm;
  const double t = std::tan(line.beta_per_mm * p.d_mm);
  const std::complex<double> Zd = Zo * (ZL + j * Zo * t) / (Zo + j * ZL * t);
  const std::complex<double> Ystub =
      end == StubEnd::open ? j * std::tan(line.beta_per_mm * (p.l_mm + line.dl_mm)) / Zo
                           : -j / (Zo * std::tan(line.beta_per_mm * p.l_mm));
  const std::complex<double> Y = 1.0 / Zd + Ystub;
  return (1.0 - z0 * Y) / (1.0 + z0 * Y);
}

// Loads across the chart against 50 ohm: near the centre, near the rim, on the real axis, on the
// arcs x = +-1 and beyond.
const std::complex<double> kLoads[] = {{45, 5},  {55, -3},  {5, -2},   {2, 60},  {400, 300},
                                       {10, 0},  {250, 0},  {50, 50},  {50, -50}, {25, -30},
                                       {1000, -900}, {0.5, 0.5}, {120, 80}};

TEST(LosslessMatch, EveryPlacementMatchesTheIdealLine) {
  const LosslessLine lines[] = {{50, 2 * kPi / 160, 0.6}, {35, 2 * kPi / 90, 0.4},
                                {75, 2 * kPi / 300, 0}};
  for (const LosslessLine& line : lines) {
    for (const std::complex<double> ZL : kLoads) {
      for (const StubEnd end : {StubEnd::open, StubEnd::shorted}) {
        const std::vector<StubPlacement> placements = losslessPlacements(ZL, 50, line, end);
        // With Zo != z0 some loads' circles miss the conductance circle of 1/z0; at Zo = 50
        // every load has two placements.
        if (line.Zo_ohm == 50) {
          EXPECT_EQ(placements.size(), 2u) << ZL;
        }
        const double halfWave = kPi / line.beta_per_mm;
        for (const StubPlacement& p : placements) {
          EXPECT_GE(p.d_mm, 0);
          EXPECT_LT(p.d_mm, halfWave);
          EXPECT_GE(p.l_mm, 0);
          EXPECT_LT(p.l_mm, halfWave);
          EXPECT_LT(std::abs(losslessReflection(ZL, 50, line, end, p)), 1e-12)
              << ZL << " Zo " << line.Zo_ohm << " d " << p.d_mm << " l " << p.l_mm;
        }
      }
    }
  }
}

TEST(LosslessMatch, ACircleThatTouchesTheConductanceCircleGivesOnePlacement) {
  // z0 = 2 Zo: the wanted conductance is 0.5 of the line's; a load with |Gamma| = 1/3 (against
  // Zo) reaches it at one point only, where z = 2; |Gamma| above 1/3 twice, below never.
  const LosslessLine line{50, 2 * kPi / 160, 0.6};
  const auto loadOf = [](double rho) {
    const std::complex<double> g = std::polar(rho, 1.0);
    return 50.0 * (1.0 + g) / (1.0 - g);
  };
  const std::vector<StubPlacement> one = losslessPlacements(loadOf(1.0 / 3), 100, line, StubEnd::open);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_LT(std::abs(losslessReflection(loadOf(1.0 / 3), 100, line, StubEnd::open, one[0])), 1e-7);
  EXPECT_EQ(losslessPlacements(loadOf(0.5), 100, line, StubEnd::open).size(), 2u);
  EXPECT_EQ(losslessPlacements(loadOf(0.2), 100, line, StubEnd::open).size(), 0u);
}

MatchRequest requestOn(const char* model, std::complex<double> ZL, StubEnd end) {
  MatchRequest r;
  r.model = findLineModel(model);
  r.substrate.Er = 4.3;
  r.substrate.h_mm = 1.6;
  r.substrate.t_um = 35;
  if (r.model->lossy()) {
    r.substrate.tand = 0.02;
    r.substrate.rough_um = 1;
  } else {
    r.substrate.rho_ohm_m = 0;
  }
  r.w_mm = 3;
  r.f_MHz = 2400;
  r.end = end;
  r.z0_ohm = 50;
  r.load = [ZL](double) { return ZL; };
  r.scanLow_MHz = 1200;
  r.scanHigh_MHz = 3600;
  r.scanPoints = 401;
  return r;
}

TEST(StubMatch, EverySolutionOnTheLossyModelWalksBelowMinus60dB) {
  for (const char* model : {"hjkj", "h75"}) {
    for (const std::complex<double> ZL : kLoads) {
      for (const StubEnd end : {StubEnd::open, StubEnd::shorted}) {
        const MatchRequest request = requestOn(model, ZL, end);
        const Outcome<MatchResult> result = matchSingleStub(request);
        ASSERT_TRUE(result) << result.reason();
        EXPECT_EQ(result->kind, MatchCase::matched) << model << " " << ZL << ": " << result->message;
        EXPECT_EQ(result->solutions.size(), 2u) << model << " " << ZL << ": " << result->message;
        for (const MatchSolution& s : result->solutions) {
          EXPECT_LT(s.S11_dB, kMatchedBelow_dB) << model << " " << ZL;
          // The walk again, apart from the solver: the same built network.
          const Outcome<std::complex<double>> gamma =
              builtReflection(request, s.d_mm, s.l_mm, request.f_MHz);
          ASSERT_TRUE(gamma);
          EXPECT_LT(std::abs(*gamma), 1e-3);
          EXPECT_GT(s.band20.width(), 0);
          EXPECT_GE(s.band10.width(), s.band20.width());
          EXPECT_LE(s.band10.low_MHz, request.f_MHz);
          EXPECT_GE(s.band10.high_MHz, request.f_MHz);
        }
      }
    }
  }
}

TEST(StubMatch, TheLossyLineMovesTheSolutionFromTheLosslessStart) {
  // On the lossless h75 the closed form is the answer; on hjkj with its losses it is only a start.
  const Outcome<MatchResult> h75 = matchSingleStub(requestOn("h75", {25, -30}, StubEnd::open));
  ASSERT_TRUE(h75);
  for (const MatchSolution& s : h75->solutions) {
    EXPECT_NEAR(s.d_mm, s.lossless.d_mm, 1e-6);
    EXPECT_NEAR(s.l_mm, s.lossless.l_mm, 1e-6);
  }
  const Outcome<MatchResult> hjkj = matchSingleStub(requestOn("hjkj", {25, -30}, StubEnd::open));
  ASSERT_TRUE(hjkj);
  double moved = 0;
  for (const MatchSolution& s : hjkj->solutions)
    moved = std::max(moved, std::abs(s.l_mm - s.lossless.l_mm) + std::abs(s.d_mm - s.lossless.d_mm));
  EXPECT_GT(moved, 1e-3);
}

TEST(StubMatch, TheSpecialCasesSaySo) {
  const struct {
    std::complex<double> ZL;
    MatchCase kind;
    const char* starts;
  } cases[] = {
      {{0, -30}, MatchCase::unmatchable, "the load reflects everything"},
      {{0, 0}, MatchCase::unmatchable, "the load reflects everything"},
      {{-5, 10}, MatchCase::unmatchable, "the load reflects everything"},
      {{50, 0}, MatchCase::alreadyMatched, "the load is already matched"},
      {{50.02, 0.01}, MatchCase::alreadyMatched, "the load is already matched"},
  };
  for (const auto& c : cases) {
    const Outcome<MatchResult> result = matchSingleStub(requestOn("hjkj", c.ZL, StubEnd::open));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, c.kind) << c.ZL;
    EXPECT_TRUE(result->solutions.empty());
    EXPECT_EQ(result->message.rfind(c.starts, 0), 0u) << result->message;
  }
}

TEST(StubMatch, OneSolutionWhereTheCirclesTouchAndNoneWhereTheyMiss) {
  // h75 is lossless: z0 = 2 Zo of the strip, and loads of |Gamma| = 1/3 against Zo.
  MatchRequest request = requestOn("h75", {0, 0}, StubEnd::open);
  const double Zo = request.model->line(request.substrate, request.w_mm, request.f_MHz)->Zo_ohm;
  request.z0_ohm = 2 * Zo;
  const auto withLoad = [&](double rho) {
    const std::complex<double> g = std::polar(rho, 1.0);
    const std::complex<double> ZL = Zo * (1.0 + g) / (1.0 - g);
    request.load = [ZL](double) { return ZL; };
    return matchSingleStub(request);
  };
  const Outcome<MatchResult> one = withLoad(1.0 / 3);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->kind, MatchCase::matched) << one->message;
  ASSERT_EQ(one->solutions.size(), 1u) << one->message;
  EXPECT_LT(one->solutions[0].S11_dB, kMatchedBelow_dB);
  EXPECT_EQ(one->message.rfind("one solution", 0), 0u);
  const Outcome<MatchResult> none = withLoad(0.2);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->kind, MatchCase::noSolution);
  EXPECT_EQ(none->message.rfind("no solution", 0), 0u) << none->message;
}

TEST(StubMatch, AFrequencyDependentLoadIsTakenAtEachFrequency) {
  // A series RC load: matched at f, and the band narrower than for the same load held constant.
  MatchRequest request = requestOn("hjkj", {20, -30}, StubEnd::open);
  const double C_pF = 1e6 / (2 * kPi * request.f_MHz * 30);
  request.load = [C_pF](double f) { return std::complex<double>(20, -1e6 / (2 * kPi * f * C_pF)); };
  const Outcome<MatchResult> varying = matchSingleStub(request);
  const Outcome<MatchResult> constant = matchSingleStub(requestOn("hjkj", {20, -30}, StubEnd::open));
  ASSERT_TRUE(varying && constant);
  ASSERT_EQ(varying->solutions.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(varying->solutions[k].d_mm, constant->solutions[k].d_mm, 1e-9);
    EXPECT_NE(varying->solutions[k].band20.width(), constant->solutions[k].band20.width());
  }
}

}  // namespace
}  // namespace strav
