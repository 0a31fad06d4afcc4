#include "analysis/lossy_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace strav {
namespace {

using Complex = std::complex<double>;
constexpr Complex j{0, 1};

/// The textbook input impedance of a lossless line: Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl).
Complex closedForm(double Zc, double betaL, Complex ZL) {
  const double t = std::tan(betaL);
  return Zc * (ZL + j * Zc * t) / (Zc + j * ZL * t);
}

void expectNear(Complex got, Complex want, double relative, const std::string& what) {
  EXPECT_LE(std::abs(got - want), relative * std::max(1.0, std::abs(want)))
      << what << ": got " << got << ", want " << want;
}

TEST(WalkSections, UniformLosslessCascadeIsTheClosedForm) {
  // Eight equal sections of one line are one section of the whole length.
  const double Zc = 50;
  const double beta = 0.0731;  // 1/mm
  struct Case {
    const char* what;
    EndImpedance load;
    double length;
  };
  const Case cases[] = {
      {"short", {false, 0}, 10},
      {"capacitive", {false, Complex(0, -221)}, 10},
      {"inductive", {false, Complex(0, 9.05)}, 17.3},
      {"resistive", {false, Complex(25, 0)}, 4},
      {"matched", {false, Complex(50, 0)}, 31},
      {"past a quarter wave", {false, Complex(0, -80)}, 30},
  };
  for (const Case& c : cases) {
    std::vector<WalkSection> sections(8, WalkSection{{Zc, Complex(0, beta)}, c.length / 8});
    const EndImpedance z = walkSections(c.load, sections);
    ASSERT_FALSE(z.open) << c.what;
    expectNear(z.Z, closedForm(Zc, beta * c.length, c.load.Z), 1e-11, c.what);
  }
  // An open load: -j Zc cot(bl), the limit of the closed form.
  const std::vector<WalkSection> one(1, WalkSection{{Zc, Complex(0, beta)}, 10});
  const EndImpedance open = walkSections({true, {}}, one);
  ASSERT_FALSE(open.open);
  expectNear(open.Z, Complex(0, -Zc / std::tan(beta * 10)), 1e-12, "open");
  // No section: the load itself.
  EXPECT_TRUE(walkSections({true, {}}, {}).open);
}

TEST(WalkSections, LossyLinesAbsorb) {
  // alpha > 0: end 1 sees a resistance, whatever reactance terminates the line, and a long line
  // tends to Zc.
  const LossyLine line{Complex(50, -0.3), Complex(0.002, 0.07)};
  for (const double x : {-1e4, -221.0, -3.0, 0.0, 9.05, 500.0}) {
    const EndImpedance z = walkSections({false, Complex(0, x)}, {{line, 13}});
    EXPECT_GT(z.Z.real(), 0) << x;
  }
  const EndImpedance far = walkSections({true, {}}, {{line, 1e5}});
  expectNear(far.Z, line.Zc, 1e-9, "a long lossy line");
}

LossyStub uniformStub(double tand, double rho) {
  LossyStub stub;
  stub.model = LineModelKind::hjkj;
  stub.substrate.tand = tand;
  stub.substrate.rho = rho;
  stub.w1_mm = stub.w2_mm = 3;
  stub.l_mm = 10;
  stub.n = 1;
  stub.end = EndKind::capacitance;
  stub.endValue = 5;
  return stub;
}

TEST(WalkLossyStub, LosslessUniformStubIsTheClosedFormOnTheModelsLine) {
  for (const double f : {144.0, 1000.0, 3000.0, 7000.0}) {
    LossyStub stub = uniformStub(0, 0);
    const LineProperties line = lineProperties(LineModelKind::hjkj, stub.substrate, 3, f);
    const LossyLine lossy = lossyLine(line, f);
    const Complex ZL = Complex(0, -1e6 / (2 * std::numbers::pi * f * 5));
    const Complex want = closedForm(lossy.Zc.real(), lossy.gamma.imag() * 10, ZL);
    const LossyWalk walk = walkLossyStub(stub, f);
    expectNear(walk.Z1.Z, want, 1e-10, "f " + std::to_string(f));
    EXPECT_EQ(walk.Z1.Z.real(), 0) << "a lossless line and a reactive load: no resistance";
    // The same strip cut into 8 sections.
    stub.n = 8;
    expectNear(walkLossyStub(stub, f).Z1.Z, want, 1e-10, "n 8 at " + std::to_string(f));
  }
}

TEST(WalkLossyStub, LossesGiveAResistanceThatGrowsWithTanDelta) {
  for (const double f : {144.0, 2000.0, 3800.0, 6000.0}) {
    const double r0 = walkLossyStub(uniformStub(0, 1.72e-8), f).Z1.Z.real();
    const double r1 = walkLossyStub(uniformStub(0.02, 1.72e-8), f).Z1.Z.real();
    EXPECT_GT(r0, 0) << f;
    EXPECT_GT(r1, r0) << f;
  }
}

TEST(WalkLossyStub, TheLoadFollowsTheFrequencyAndFringingLengthensEnd2) {
  LossyStub stub = uniformStub(0, 0);
  // A capacitor's reactance halves when f doubles.
  EXPECT_NEAR(terminationImpedance(stub, 2000).Z.imag() * 2, terminationImpedance(stub, 1000).Z.imag(),
              1e-9);
  stub.end = EndKind::inductance;
  stub.endValue = 10;
  EXPECT_NEAR(terminationImpedance(stub, 100).Z.imag(), 2 * std::numbers::pi * 100 * 10 / 1000,
              1e-12);
  stub.end = EndKind::capacitance;
  stub.endValue = 0;
  EXPECT_TRUE(terminationImpedance(stub, 100).open);
  stub.end = EndKind::shorted;
  EXPECT_EQ(terminationImpedance(stub, 100).Z, Complex(0, 0));

  // Fringing on adds dl at w2 to the first section: the same as a strip dl longer.
  LossyStub open = uniformStub(0.01, 1.72e-8);
  open.endValue = 0;
  open.fringing = true;
  const LossyWalk withFringing = walkLossyStub(open, 2500);
  EXPECT_GT(withFringing.dl_mm, 0.3);
  LossyStub longer = open;
  longer.fringing = false;
  longer.l_mm += withFringing.dl_mm;
  expectNear(walkLossyStub(longer, 2500).Z1.Z, withFringing.Z1.Z, 1e-12, "l + dl");
}

TEST(WalkLossyStub, TaperRunsFromW2AtEnd2ToW1AtEnd1) {
  LossyStub stub = uniformStub(0, 0);
  stub.w1_mm = 1;
  stub.w2_mm = 3;
  stub.n = 3;
  const LossyWalk walk = walkLossyStub(stub, 1000);
  EXPECT_EQ(walk.atEnd1.Zo, lineProperties(LineModelKind::hjkj, stub.substrate, 1, 1000).Zo);
  EXPECT_EQ(walk.atEnd2.Zo, lineProperties(LineModelKind::hjkj, stub.substrate, 3, 1000).Zo);
  // By hand: sections of 3, 2 and 1 mm, each 10/3 mm long, from the 5 pF load.
  EndImpedance z = terminationImpedance(stub, 1000);
  for (const double w : {3.0, 2.0, 1.0})
    z = walkSections(z, {{lossyLine(lineProperties(LineModelKind::hjkj, stub.substrate, w, 1000),
                                    1000),
                          10.0 / 3}});
  expectNear(walk.Z1.Z, z.Z, 1e-12, "three sections");
}

TEST(LossyStubErrors, NameEachUnphysicalInput) {
  LossyStub stub = uniformStub(0, 0);
  EXPECT_TRUE(lossyStubErrors(stub).empty());
  stub.substrate.Er = 0.5;
  stub.w1_mm = 0;
  stub.w2_mm = -1;
  stub.substrate.t_um = -1;
  stub.l_mm = 0;
  stub.substrate.tand = -0.1;
  const auto errors = lossyStubErrors(stub);
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0].rfind("--Er", 0), 0u);
  EXPECT_EQ(errors[5].rfind("--tand", 0), 0u);
  stub = uniformStub(0, 0);
  stub.substrate.h_mm = std::nan("");
  EXPECT_EQ(lossyStubErrors(stub).size(), 1u) << "a NaN is no height";
}

TEST(ReactanceEquivalents, AsTheScreenSignsThem) {
  const ReactanceEquivalents eq = equivalentsOfReactance(-100, 100);
  EXPECT_NEAR(eq.C_pF, 15.9155, 1e-4);
  EXPECT_NEAR(eq.L_nH, -159.155, 1e-3);
}

}  // namespace
}  // namespace strav
