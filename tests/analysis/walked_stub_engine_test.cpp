// The walked engine: its cascade against closed forms, its load, fringing and taper, and hjkj on it.

#include "analysis/walked_stub_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/line_models/hjkj_line_model.h"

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
    LoadImpedance load;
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
    std::vector<SectionLine> sections(8, SectionLine{0, c.length / 8, Zc, Complex(0, beta)});
    const LoadImpedance z = cascade(c.load, sections);
    ASSERT_FALSE(z.open) << c.what;
    expectNear(z.Z_ohm, closedForm(Zc, beta * c.length, c.load.Z_ohm), 1e-11, c.what);
  }
  // An open load: -j Zc cot(bl), the limit of the closed form.
  const std::vector<SectionLine> one(1, SectionLine{0, 10, Zc, Complex(0, beta)});
  const LoadImpedance open = cascade({true, {}}, one);
  ASSERT_FALSE(open.open);
  expectNear(open.Z_ohm, Complex(0, -Zc / std::tan(beta * 10)), 1e-12, "open");
  // No section: the load itself.
  EXPECT_TRUE(cascade({true, {}}, {}).open);
}

TEST(WalkSections, LossyLinesAbsorb) {
  // alpha > 0: end 1 sees a resistance, whatever reactance terminates the line, and a long line
  // tends to Zc.
  const Complex Zc(50, -0.3);
  const Complex gamma(0.002, 0.07);
  for (const double x : {-1e4, -221.0, -3.0, 0.0, 9.05, 500.0}) {
    const LoadImpedance z = cascade({false, Complex(0, x)}, {{0, 13, Zc, gamma}});
    EXPECT_GT(z.Z_ohm.real(), 0) << x;
  }
  const LoadImpedance far = cascade({true, {}}, {{0, 1e5, Zc, gamma}});
  expectNear(far.Z_ohm, Zc, 1e-9, "a long lossy line");
}

StubSpec uniformStub(double tand, double rho) {
  StubSpec stub;
  stub.substrate.tand = tand;
  stub.substrate.rho_ohm_m = rho;
  stub.w1_mm = stub.w2_mm = 3;
  stub.l_mm = 10;
  stub.n = 1;
  stub.end = {EndKind::capacitance, 5};
  return stub;
}

Complex Z1(const StubSpec& stub, double f) {
  const auto view = findLineModel("hjkj")->engine(stub)->at(f);
  EXPECT_TRUE(view.ok()) << view.reason();
  return view->Z1_ohm;
}

UniformLine hjkjLine(const Substrate& substrate, double w, double f) {
  return *hjkjLineModel().line(substrate, w, f);
}

TEST(WalkedEngine, LosslessUniformStubIsTheClosedFormOnTheModelsLine) {
  for (const double f : {144.0, 1000.0, 3000.0, 7000.0}) {
    StubSpec stub = uniformStub(0, 0);
    const UniformLine line = hjkjLine(stub.substrate, 3, f);
    const Complex ZL = Complex(0, -1e6 / (2 * std::numbers::pi * f * 5));
    const Complex want = closedForm(line.Zc_ohm.real(), line.gamma_per_mm.imag() * 10, ZL);
    const Complex got = Z1(stub, f);
    expectNear(got, want, 1e-10, "f " + std::to_string(f));
    EXPECT_EQ(got.real(), 0) << "a lossless line and a reactive load: no resistance";
    // The same strip cut into 8 sections.
    stub.n = 8;
    expectNear(Z1(stub, f), want, 1e-10, "n 8 at " + std::to_string(f));
  }
}

TEST(WalkedEngine, LossesGiveAResistanceThatGrowsWithTanDelta) {
  for (const double f : {144.0, 2000.0, 3800.0, 6000.0}) {
    const double r0 = Z1(uniformStub(0, 1.72e-8), f).real();
    const double r1 = Z1(uniformStub(0.02, 1.72e-8), f).real();
    EXPECT_GT(r0, 0) << f;
    EXPECT_GT(r1, r0) << f;
  }
}

TEST(WalkedEngine, TheLoadFollowsTheFrequencyAndFringingLengthensEnd2) {
  // A capacitor's reactance halves when f doubles.
  const EndTermination c5{EndKind::capacitance, 5};
  EXPECT_NEAR(terminationAt(c5, 2000).Z_ohm.imag() * 2, terminationAt(c5, 1000).Z_ohm.imag(),
              1e-9);
  EXPECT_NEAR(terminationAt({EndKind::inductance, 10}, 100).Z_ohm.imag(),
              2 * std::numbers::pi * 100 * 10 / 1000, 1e-12);
  EXPECT_TRUE(terminationAt({EndKind::capacitance, 0}, 100).open);
  EXPECT_EQ(terminationAt({EndKind::shorted, 0}, 100).Z_ohm, Complex(0, 0));
  EXPECT_EQ(terminationAt({EndKind::reactance, -30}, 100).Z_ohm, Complex(0, -30));

  // Fringing on adds dl at w2 to the first section: the same as a strip dl longer.
  StubSpec open = uniformStub(0.01, 1.72e-8);
  open.end.value = 0;
  open.fringing = true;
  const auto view = findLineModel("hjkj")->engine(open)->at(2500);
  ASSERT_TRUE(view.ok());
  EXPECT_GT(view->dl_mm, 0.3);
  StubSpec longer = open;
  longer.fringing = false;
  longer.l_mm += view->dl_mm;
  expectNear(Z1(longer, 2500), view->Z1_ohm, 1e-12, "l + dl");
}

TEST(WalkedEngine, TaperRunsFromW2AtEnd2ToW1AtEnd1) {
  StubSpec stub = uniformStub(0, 0);
  stub.w1_mm = 1;
  stub.w2_mm = 3;
  stub.n = 3;
  const auto engine = findLineModel("hjkj")->engine(stub);
  const auto view = engine->at(1000);
  ASSERT_TRUE(view.ok());
  EXPECT_EQ(view->Zo_ohm, hjkjLine(stub.substrate, 1, 1000).Zo_ohm);
  const auto lines = engine->sections(1000);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].w_mm, 3);
  EXPECT_EQ((*lines)[2].w_mm, 1);
  // By hand: sections of 3, 2 and 1 mm, each 10/3 mm long, from the 5 pF load.
  LoadImpedance z = terminationAt(stub.end, 1000);
  for (const double w : {3.0, 2.0, 1.0}) {
    const UniformLine line = hjkjLine(stub.substrate, w, 1000);
    z = cascade(z, {{w, 10.0 / 3, line.Zc_ohm, line.gamma_per_mm}});
  }
  expectNear(view->Z1_ohm, z.Z_ohm, 1e-12, "three sections");
}

TEST(ReactanceEquivalents, AsTheScreenSignsThem) {
  const ReactanceEquivalents eq = equivalentsOfReactance(-100, 100);
  EXPECT_NEAR(eq.C_pF, 15.9155, 1e-4);
  EXPECT_NEAR(eq.L_nH, -159.155, 1e-3);
}

}  // namespace
}  // namespace strav
