// The field-solved line: its statics read from per-substrate interpolants, the solver's statics
// under the dispersion formulas, and Wheeler's conductor loss on the solver against
// Hammerstad-Jensen's and Pucel's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "analysis/line_models/constants.h"
#include "analysis/line_models/field_line_model.h"
#include "analysis/line_models/field_statics.h"
#include "analysis/line_models/hjkj_line_model.h"
#include "analysis/line_models/line_loss.h"

namespace strav {
namespace {

using field_line::fieldStatics;
using field_line::solveStatics;

TEST(FieldStatics, InterpolatedWidthsWithinFiveMillionthsOfTheirOwnSolve) {
  // The tapered stub reads each section's statics from the Chebyshev interpolants in ln(w/h);
  // the aim was 5e-5, measured 2e-7 at worst.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  const double substrates[][3] = {{4.5, 1.6, 30}, {50, 1.0, 300}, {2.2, 0.787, 0}, {12.9, 0.2, 20}};
  double worst = 0;
  for (const auto& s : substrates) {
    for (int i = 0; i < 12; ++i) {
      const double u = std::exp(std::log(0.05) + std::log(400.0) * unit(random));
      const double w = u * s[1];
      const field_line::FieldStatics a = fieldStatics(s[0], s[1], s[2], w);
      const field_line::FieldStatics b = solveStatics(s[0], s[1], s[2], w);
      worst = std::max({worst, std::abs(a.Zo_ohm / b.Zo_ohm - 1), std::abs(a.eeff / b.eeff - 1)});
      if (s[2] > 0) {
        EXPECT_NEAR(a.dLdn_per_mm / b.dLdn_per_mm, 1.0, 5e-6) << s[0] << " " << u;
      }
    }
  }
  EXPECT_LT(worst, 5e-6);
  RecordProperty("worst_interpolation_error", std::to_string(worst));
}

TEST(FieldLine, TheSolversStaticsAtLowFrequencyAndDispersionAbove) {
  const UniformLineModel& field = fieldLineModel();
  Substrate s;  // Er 4.5, h 1.6 mm, t 30 um
  const Outcome<UniformLine> low = field.line(s, 0.2, 1);
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->Zo_ohm / 138.5635, 1, 2e-5);  // the field solution's 138.56 ohm
  EXPECT_NEAR(low->eeff / 2.892357, 1, 2e-5);
  // It carries the solver's own estimate of its static error; the closed forms carry none.
  ASSERT_TRUE(low->Zo_static_error && low->eeff_static_error);
  EXPECT_GT(*low->Zo_static_error, 0);
  EXPECT_LT(*low->Zo_static_error, 1e-4);
  EXPECT_FALSE(hjkjLineModel().line(s, 0.2, 1)->Zo_static_error);
  // Dispersion raises eeff as in hjkj, from the solver's static value.
  const Outcome<UniformLine> high = field.line(s, 0.2, 10000);
  const Outcome<UniformLine> hj = hjkjLineModel().line(s, 0.2, 10000);
  const Outcome<UniformLine> hjLow = hjkjLineModel().line(s, 0.2, 1);
  EXPECT_NEAR(high->eeff / low->eeff, hj->eeff / hjLow->eeff, 5e-3);  // from another eeff0
  EXPECT_GT(high->eeff, low->eeff);
}

TEST(FieldLine, WheelersConductorLossMatchesPucelForANarrowStrip) {
  // Pucel, Masse and Hartwig (1968), from Wheeler's rule by conformal mapping, for
  // w/h <= 1/(2 pi): alpha_c = Rs/(2 pi Zo h) (1 - (w'/4h)^2)(1 + h/w' + h/(pi w')
  // (ln(4 pi w/t) + t/w)), w' = w + t/pi (1 + ln(4 pi w/t)).
  Substrate s;
  s.h_mm = 1.6;
  s.t_um = 30;
  const double w = 0.2, t = 0.03, h = 1.6, f = 1000;
  const Outcome<UniformLine> line = fieldLineModel().line(s, w, f);
  const double wp = w + t / line_constants::kPi * (1 + std::log(4 * line_constants::kPi * w / t));
  const double Rs = loss::Rs(f * 1e6, s.rho_ohm_m);
  const double pucel =
      Rs / (2 * line_constants::kPi * line->Zo_ohm * h * 1e-3) * (1 - std::pow(wp / (4 * h), 2)) *
      (1 + h / wp + h / (line_constants::kPi * wp) * (std::log(4 * line_constants::kPi * w / t) + t / w));
  EXPECT_NEAR(line->alpha_c_dB_m / (line_constants::kNeperToDecibel * pucel), 1.0, 0.02);
  // Hammerstad-Jensen's fit lies far above both for so narrow a strip.
  const Outcome<UniformLine> hj = hjkjLineModel().line(s, w, f);
  EXPECT_GT(hj->alpha_c_dB_m / line->alpha_c_dB_m, 1.4);
}

TEST(FieldLine, WideStripsLossApproachesTheParallelPlates) {
  // Wheeler's derivative tends to that of plates w wide, d(h/w)/dn = 2/w, less the fringe.
  const field_line::FieldStatics wide = solveStatics(4.5, 1.0, 10, 20.0);
  EXPECT_GT(wide.dLdn_per_mm * 20.0 / 2.0, 0.85);
  EXPECT_LT(wide.dLdn_per_mm * 20.0 / 2.0, 1.0);
  // A strip with no thickness has no surface to recede: Hammerstad-Jensen's loss stands in.
  EXPECT_EQ(solveStatics(4.5, 1.0, 0, 1.0).dLdn_per_mm, 0);
  Substrate thin;
  thin.t_um = 0;
  const Outcome<UniformLine> field = fieldLineModel().line(thin, 1.6, 1000);
  const Outcome<UniformLine> hj = hjkjLineModel().line(thin, 1.6, 1000);
  EXPECT_NEAR(field->alpha_c_dB_m / hj->alpha_c_dB_m, 1.0, 0.02);  // only their Zo differ
}

}  // namespace
}  // namespace strav
