// The line models as the commands use them: the h75 identity with the screen's pass, the hjkj
// recipe, the lossy line, the validity warnings and the width synthesis.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/line_models/field_line_model.h"
#include "analysis/line_models/h75_line_model.h"
#include "analysis/line_models/hjkj_line_model.h"
#include "analysis/line_models/line_model.h"
#include "analysis/line_models/synthesis.h"
#include "calc/evaluation_pass.h"
#include "calc/stub_state.h"

namespace strav {
namespace {

Substrate substrate(double Er, double h, double t) {
  Substrate s;
  s.Er = Er;
  s.h_mm = h;
  s.t_um = t;
  return s;
}

/// The line, which every case here has.
UniformLine lineOf(const UniformLineModel& model, const Substrate& s, double w, double f) {
  const Outcome<UniformLine> line = model.line(s, w, f);
  EXPECT_TRUE(line.ok()) << model.name() << ": " << line.reason();
  return line.ok() ? *line : UniformLine{};
}

const UniformLineModel* const kModels[] = {&h75LineModel(), &hjkjLineModel()};

TEST(LineModels, NameTheirRangesAndPrecision) {
  EXPECT_EQ(h75LineModel().name(), "h75");
  EXPECT_EQ(hjkjLineModel().name(), "hjkj");
  EXPECT_EQ(h75LineModel().precision(), Precision::single);
  EXPECT_EQ(hjkjLineModel().precision(), Precision::full);
  EXPECT_FALSE(h75LineModel().lossy());
  EXPECT_TRUE(hjkjLineModel().lossy());
  // The screen's model as a line is lossless: Zc = Zo, gamma = j 2 pi / lambda_g (with the
  // screen's 4 pi).
  const UniformLine h75 = lineOf(h75LineModel(), substrate(4.5, double{1.6f}, 30), 3, 1000);
  EXPECT_EQ(h75.Zc_ohm, std::complex<double>(h75.Zo_ohm, 0));
  EXPECT_EQ(h75.gamma_per_mm.real(), 0);
  EXPECT_NEAR(h75.gamma_per_mm.imag() * h75.lambda_g_mm, 2 * M_PI, 1e-4);
  // A fault of the screen's arithmetic is a failure with its text.
  const Outcome<UniformLine> narrow = h75LineModel().line(substrate(4.5, 1.6, 30), 1e-30, 144);
  ASSERT_FALSE(narrow.ok());
  EXPECT_EQ(narrow.reason(), "Illegal function call");
}

struct H75Case {
  float Er, h, t, w;
};

TEST(H75, SameSinglesAsThePassOverOneSection) {
  // The regimes of the screen's model: the narrow thickness correction (w/h <= 0.16, 0.16
  // itself), the narrow pair up to w/h = 1 (1 itself), the wide pair; t = 0 takes the guard.
  const H75Case cases[] = {{4.5f, 1.6f, 30, 0.2f}, {4.5f, 1.6f, 30, 1},   {4.5f, 1.6f, 30, 3},
                           {4.5f, 1, 30, 0.16f},   {4.5f, 1, 30, 1},      {2.2f, 0.787f, 17, 2.4f},
                           {9.8f, 0.635f, 5, 0.6f}, {4.5f, 1.6f, 0, 1},   {1, 1.6f, 30, 5},
                           {4.5f, 1.6f, 30, 30}};
  for (const H75Case& c : cases) {
    StubState s;
    setDefaultInputs(s);
    s.Er = c.Er;
    s.h = c.h;
    s.t = c.t;
    s.w1 = s.w2 = c.w;
    s.n = 1;
    PassObserver quiet;
    runEvaluationPass(s, EvaluationStart::atTermination, quiet);
    const UniformLine p = lineOf(h75LineModel(), substrate(c.Er, c.h, c.t), c.w, 144);
    const std::string where = "Er " + std::to_string(c.Er) + " w " + std::to_string(c.w);
    EXPECT_EQ(p.Zo_ohm, double{s.Zo}) << where;
    EXPECT_EQ(p.eeff, double{s.eeff}) << where;
    EXPECT_EQ(p.vf, double{s.vf}) << where;
    EXPECT_EQ(p.dl_mm, double{s.dl}) << where;
  }
}

TEST(H75, LossesAreTheSharedFormulasOnItsLine) {
  Substrate sub = substrate(4.5, double{1.6f}, 30);
  sub.tand = 0.02;
  const UniformLine h75 = lineOf(h75LineModel(), sub, 3, 1000);
  EXPECT_GT(h75.alpha_c_dB_m, 0);
  EXPECT_GT(h75.alpha_d_dB_m, 0);
  // Nearly the same line under hjkj: the losses differ only as Zo and eeff do (a few %).
  const UniformLine hjkj = lineOf(hjkjLineModel(), sub, 3, 1000);
  EXPECT_NEAR(h75.alpha_c_dB_m / hjkj.alpha_c_dB_m, 1, 0.05);
  EXPECT_NEAR(h75.alpha_d_dB_m / hjkj.alpha_d_dB_m, 1, 0.05);
}

TEST(Hjkj, RecipeOfTheFormulas) {
  const Substrate sub = substrate(4.5, 1.6, 30);
  const UniformLine low = lineOf(hjkjLineModel(), sub, 3, 1);
  const UniformLine high = lineOf(hjkjLineModel(), sub, 3, 10000);
  EXPECT_DOUBLE_EQ(low.vf, 1 / std::sqrt(low.eeff));
  EXPECT_NEAR(low.lambda_g_mm, 299792.458 / 1 * low.vf, 1e-9 * low.lambda_g_mm);
  // Dispersion raises eeff and the power-current Zo; the open end grows with eeff only
  // slightly (KJK's xi1 falls, xi3 rises).
  EXPECT_GT(high.eeff, low.eeff + 0.2);
  EXPECT_GT(high.Zo_ohm, low.Zo_ohm);
  // Conductor loss grows as sqrt(f) (and the factors that depend on Zo).
  EXPECT_NEAR(high.alpha_c_dB_m / low.alpha_c_dB_m, 100 * low.Zo_ohm / high.Zo_ohm, 10);
  // A zero-thickness strip is a valid line.
  const UniformLine thin = lineOf(hjkjLineModel(), substrate(4.5, 1.6, 0), 1, 144);
  EXPECT_TRUE(std::isfinite(thin.Zo_ohm) && thin.Zo_ohm > 0);
  EXPECT_TRUE(std::isfinite(thin.alpha_c_dB_m) && thin.alpha_c_dB_m > 0);
  // In air: no dielectric loss term can divide 0 by 0.
  Substrate air = substrate(1, 1.6, 30);
  air.tand = 0.01;
  const UniformLine inAir = lineOf(hjkjLineModel(), air, 1, 1000);
  EXPECT_DOUBLE_EQ(inAir.eeff, 1.0);
  EXPECT_TRUE(std::isfinite(inAir.alpha_d_dB_m) && inAir.alpha_d_dB_m > 0);
}

TEST(LossyLine, LosslessAndLowLossForms) {
  LineProperties p;
  p.Zo = 50;
  p.eeff = 3.4;
  p.vf = 1 / std::sqrt(3.4);
  const double beta = 2 * M_PI * 1000 / (299792.458 * p.vf);  // 1/mm at 1 GHz
  const LossyLine lossless = lossyLine(p, 1000);
  EXPECT_DOUBLE_EQ(lossless.Zc.real(), 50);
  EXPECT_DOUBLE_EQ(lossless.Zc.imag(), 0);
  EXPECT_DOUBLE_EQ(lossless.gamma.real(), 0);
  EXPECT_NEAR(lossless.gamma.imag(), beta, 1e-12 * beta);
  // alpha = alpha_c + alpha_d and Zc = Zo (1 - j (alpha_c - alpha_d)/beta) to first order in
  // alpha/beta (9e-3 here): the exact forms lie within (alpha/beta)^2, 1e-4, of them.
  p.alpha_c_dB_m = 2;
  p.alpha_d_dB_m = 1;
  const LossyLine lossy = lossyLine(p, 1000);
  const double alpha = 3 / 8.6858896380650366 * 1e-3;
  EXPECT_NEAR(lossy.gamma.real() / alpha, 1, 1e-4);
  EXPECT_NEAR(lossy.Zc.imag() / (-50 * (2 - 1) / 8.6858896380650366 * 1e-3 / beta), 1, 1e-4);
  EXPECT_NEAR(lossy.Zc.real() / 50, 1, 1e-4);
}

struct WarningCase {
  const UniformLineModel* model;
  double Er, h, t, w, f, rho;
  std::vector<std::string> expected;  // each a sentence of the list, in order
};

TEST(Validity, NamesTheInputAndTheRange) {
  const WarningCase cases[] = {
      {&h75LineModel(), 4.5, 1.6, 30, 1, 144, 0, {}},
      {&h75LineModel(), 4.5, 1, 30, 25, 144, 0, {"w/h = 25 lies outside 0.05..20 for h75"}},
      {&h75LineModel(), 4.5, 1, 30, 0.04, 144, 0, {"w/h = 0.04 lies outside 0.05..20 for h75"}},
      {&h75LineModel(), 130, 1, 30, 1, 144, 0, {"Er = 130 lies outside 1..128 for h75"}},
      {&hjkjLineModel(), 4.5, 1.6, 30, 1, 1000, 1.72e-8, {}},
      {&hjkjLineModel(), 4.5, 1, 30, 0.05, 1000, 0,
       {"w/h = 0.05 lies outside 0.1..100 for hjkj (dispersion of eeff)",
        "w/h = 0.05 lies outside 0.1..10 for hjkj (dispersion of Zo)"}},
      {&hjkjLineModel(), 25, 1, 30, 1, 1000, 0,
       {"Er = 25 lies outside 1..20 for hjkj (dispersion of eeff)",
        "Er = 25 lies outside 1..18 for hjkj (dispersion of Zo)"}},
      {&hjkjLineModel(), 4.5, 1.6, 30, 1, 30000, 0,
       {"h/lambda0 = 0.1601 lies outside 0..0.13 for hjkj (dispersion)",
        "f = 3e+04 MHz lies above the onset of the substrate's TE1 surface wave (2.504e+04 MHz, "
        "c/(4 h sqrt(Er - 1))): the strip loses power into the substrate",
        "Jansen-Kirschning's Zo(f) is 1.456 times the static Zo at 3e+04 MHz for hjkj: beyond "
        "what its fit follows"}},
      {&hjkjLineModel(), 4.5, 0.1, 30, 1, 1000, 0,
       {"t/h = 0.3 lies outside 0..0.2 for hjkj (thickness correction)"}},
      {&hjkjLineModel(), 4.5, 1.6, 0, 1, 1000, 1.72e-8,
       {"t = 0 um lies below 3 skin depths (6.262 um) for the conductor loss of hjkj"}},
  };
  for (const WarningCase& c : cases) {
    Substrate sub = substrate(c.Er, c.h, c.t);
    sub.rho_ohm_m = c.rho;
    EXPECT_EQ(c.model->warnings(sub, c.w, c.f), c.expected)
        << c.model->name() << " Er " << c.Er << " w " << c.w << " f " << c.f;
  }
}

bool mentions(const std::vector<std::string>& warnings, const std::string& part) {
  for (const std::string& w : warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST(PhysicalLimits, WarnedForEveryModelAtTheLimitNotBelow) {
  // The transverse resonance of 3 mm on 1.6 mm FR-4 lies at 19.41 GHz, the TE1 surface wave of
  // Er 10.2, 1.27 mm at 19.46 GHz: each said at the limit and not a little below it.
  for (const UniformLineModel* model : {&h75LineModel(), &hjkjLineModel(), &hjbgLineModel(),
                                        &fieldLineModel()}) {
    const Substrate fr4 = substrate(4.5, 1.6, 30);
    EXPECT_TRUE(mentions(model->warnings(fr4, 3, 19500), "transverse resonance")) << model->name();
    EXPECT_FALSE(mentions(model->warnings(fr4, 3, 19300), "transverse resonance"));
    const Substrate ceramic = substrate(10.2, 1.27, 17);
    EXPECT_TRUE(mentions(model->warnings(ceramic, 1.2, 19600), "TE1 surface wave"))
        << model->name();
    EXPECT_FALSE(mentions(model->warnings(ceramic, 1.2, 19300), "TE1 surface wave"));
  }
  // Jansen-Kirschning's Zo(f) runs away inside its own range (Er 18, w/h 0.1, h/lambda0 0.127):
  // 3.8 times its static value.
  const Substrate high = substrate(18, 1, 0);
  EXPECT_TRUE(mentions(hjkjLineModel().warnings(high, 0.1, 38000), "Zo(f) is 3."));
  EXPECT_FALSE(mentions(hjkjLineModel().warnings(substrate(4.5, 1.6, 30), 1, 5000), "Zo(f)"));
  // The screen's model has no Zo(f) to run away.
  EXPECT_FALSE(mentions(h75LineModel().warnings(high, 0.1, 38000), "Zo(f)"));
}

TEST(Synthesis, RoundTripOverTargetsForBothModels) {
  for (const UniformLineModel* model : kModels) {
    for (const double Er : {2.2, 4.5, 9.8}) {
      for (const double f : {144.0, 5000.0}) {
        for (const double target : {20.0, 35.0, 50.0, 75.0, 100.0}) {
          const Substrate sub = substrate(Er, double{1.6f}, 30);
          const auto found = synthesizeWidth(*model, sub, target, f);
          const std::string where = model->name() + " Er " +
                                    std::to_string(Er) + " f " + std::to_string(f) + " Zo " +
                                    std::to_string(target);
          ASSERT_TRUE(found) << where;
          // The width given, evaluated again, has the target's Zo within 1e-6.
          const UniformLine again = lineOf(*model, sub, found->w_mm, f);
          EXPECT_NEAR(again.Zo_ohm / target, 1, 1e-6) << where;
          EXPECT_EQ(again.Zo_ohm, found->line.Zo_ohm) << where;
          EXPECT_GT(found->steps, 0) << where;
          EXPECT_LE(found->steps, 200) << where;
          if (model->precision() == Precision::single) {
            EXPECT_EQ(found->w_mm, double{static_cast<float>(found->w_mm)}) << where;
          }
        }
      }
    }
  }
}

TEST(Synthesis, TargetsNoWidthReaches) {
  const Substrate sub = substrate(4.5, 1.6, 30);
  for (const UniformLineModel* model : kModels) {
    EXPECT_FALSE(synthesizeWidth(*model, sub, 500, 144)) << model->name();
    EXPECT_FALSE(synthesizeWidth(*model, sub, 1, 144)) << model->name();
    EXPECT_FALSE(synthesizeWidth(*model, sub, 0, 144)) << model->name();
    EXPECT_FALSE(synthesizeWidth(*model, sub, -50, 144)) << model->name();
  }
}

}  // namespace
}  // namespace strav
