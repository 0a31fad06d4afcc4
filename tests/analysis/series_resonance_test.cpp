#include "analysis/series_resonance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/line_models/hjkj_line_model.h"
#include "analysis/line_models/open_end.h"
#include "analysis/stub_engine.h"

namespace strav {
namespace {

using Complex = std::complex<double>;

TEST(FindSeriesResonance, SeriesRlcGivesItsFrequencyAndQ) {
  // Z = R + j(wL - 1/(wC)), f in MHz, L in nH, C in pF: f0 = 1/(2 pi sqrt(LC)), Q = w0 L / R.
  struct Case {
    double R, L, C;
  };
  for (const Case c : {Case{1, 10, 5}, Case{0.05, 3, 0.5}, Case{20, 100, 100}}) {
    const auto impedance = [c](double f) -> std::optional<Complex> {
      const double w = 2 * std::numbers::pi * f;
      return Complex(c.R, w * c.L / 1000 - 1e6 / (w * c.C));
    };
    const double f0 = std::sqrt(1e9 / (c.L * c.C)) / (2 * std::numbers::pi);
    ResonanceScan scan;
    scan.step_MHz = f0 / 37;
    scan.fMax_MHz = 10 * f0;
    const SeriesResonance found = findSeriesResonance(impedance, scan);
    ASSERT_TRUE(found.found);
    EXPECT_TRUE(found.converged);
    EXPECT_NEAR(found.fres_MHz, f0, 1e-10 * f0);
    EXPECT_LE(found.bracketLow_MHz, found.fres_MHz);
    EXPECT_GE(found.bracketHigh_MHz, found.fres_MHz);
    ASSERT_TRUE(found.Q.has_value());
    EXPECT_NEAR(*found.Q, 2 * std::numbers::pi * f0 * c.L / 1000 / c.R, 1e-6 * *found.Q);
    EXPECT_LT(found.evaluations, 37 + 24 + 60);
  }
}

TEST(FindSeriesResonance, PassesOverAPoleAndFindsTheRiseBeyond) {
  // A shorted lossless line: X = 50 tan(pi f / 2000) rises from 0, falls through its pole at
  // 1000 MHz and rises through zero at 2000 MHz; R = 0, so no Q.
  const auto shorted = [](double f) -> std::optional<Complex> {
    return Complex(0, 50 * std::tan(std::numbers::pi * f / 2000));
  };
  ResonanceScan scan{7, 6000, 200};
  const SeriesResonance found = findSeriesResonance(shorted, scan);
  ASSERT_TRUE(found.found);
  EXPECT_NEAR(found.fres_MHz, 2000, 1e-8);
  EXPECT_FALSE(found.Q.has_value());
}

TEST(FindSeriesResonance, NoneFoundAndTheCap) {
  const auto capacitor = [](double f) -> std::optional<Complex> { return Complex(1, -1e3 / f); };
  EXPECT_FALSE(findSeriesResonance(capacitor, {10, 1000, 200}).found);

  // A cap of 2 refinements: not converged, but the bracket still holds the zero.
  const auto rlc = [](double f) -> std::optional<Complex> {
    return Complex(1, f / 100 - 100 / f);  // zero at 100 MHz
  };
  const SeriesResonance capped = findSeriesResonance(rlc, {30, 1000, 2});
  ASSERT_TRUE(capped.found);
  EXPECT_FALSE(capped.converged);
  EXPECT_LT(capped.bracketLow_MHz, 100);
  EXPECT_GT(capped.bracketHigh_MHz, 100);

  // Frequencies without a value (a fault) are stepped over.
  const auto gappy = [&rlc](double f) -> std::optional<Complex> {
    if (f > 40 && f < 70) return std::nullopt;
    return rlc(f);
  };
  EXPECT_NEAR(findSeriesResonance(gappy, {30, 1000, 200}).fres_MHz, 100, 1e-9);
}

TEST(SeriesQ, NullWithoutResistance) {
  EXPECT_FALSE(seriesQ(1000, 0.02, 0).has_value());
  EXPECT_FALSE(seriesQ(1000, 0.02, -1e-9).has_value());
  EXPECT_DOUBLE_EQ(*seriesQ(1000, 0.02, 0.5), 20.0);
}

TEST(WalkedEngineResonance, OpenQuarterWaveStub) {
  // The 3 mm wide, 10 mm open stub with its open-end extension. Lossless, it resonates where
  // l + dl is a quarter wave on the line at fres; no resistance, no Q.
  StubSpec stub;
  stub.w1_mm = stub.w2_mm = 3;
  stub.l_mm = 10;
  stub.n = 1;
  stub.fringing = true;
  stub.end = {EndKind::capacitance, 0};
  stub.substrate.rho_ohm_m = 0;
  const LineModelEntry& hjkj = *findLineModel("hjkj");
  const Outcome<SeriesResonanceView> lossless = hjkj.engine(stub)->resonance();
  ASSERT_TRUE(lossless.ok()) << lossless.reason();
  EXPECT_TRUE(lossless->converged);
  const UniformLine line = *hjkjLineModel().line(stub.substrate, 3, lossless->fres_MHz);
  const double quarterWave = 299792.458 / (4 * (10 + line.dl_mm) * std::sqrt(line.eeff));
  EXPECT_NEAR(lossless->fres_MHz, quarterWave, 1e-9 * quarterWave);
  EXPECT_FALSE(lossless->Q.has_value());

  // With losses the zero of X1 moves by the order of fres / Q^2.
  stub.substrate.tand = 0.02;
  stub.substrate.rho_ohm_m = 1.72e-8;
  const Outcome<SeriesResonanceView> lossy = hjkj.engine(stub)->resonance();
  ASSERT_TRUE(lossy.ok());
  ASSERT_TRUE(lossy->Q.has_value());
  EXPECT_NEAR(lossy->fres_MHz, lossless->fres_MHz, lossless->fres_MHz / (*lossy->Q * *lossy->Q));
  // The open end radiates (Lewin): the total Q adds the lines' loss and the radiation, whose own
  // Q at 3.8 GHz on 1.6 mm is that of Belohoubek and Denlinger's quarter-wave resonator,
  // Zo/(480 pi (h/lambda0)^2 F(eeff)).
  ASSERT_TRUE(lossy->Q_radiation.has_value());
  const double Qlines = 1 / (1 / *lossy->Q - 1 / *lossy->Q_radiation);
  const UniformLine at = *hjkjLineModel().line(stub.substrate, 3, lossy->fres_MHz);
  const double hOverLambda = 1.6 * lossy->fres_MHz / 299792.458;
  const double Qr = at.Zo_ohm / (480 * std::numbers::pi * hOverLambda * hOverLambda *
                                 radiation::lewinFactor(at.eeff));
  EXPECT_NEAR(*lossy->Q_radiation, Qr, 0.05 * Qr);
  EXPECT_LT(*lossy->Q, 0.75 * Qlines);  // a third of this stub's loss
  // The lines alone: dielectric Q is about 1 / (q tan d) with the filling factor q near 0.9,
  // about 55; the conductor lowers it a little. It agrees with beta / (2 alpha), the Q of a
  // quarter wave of the line.
  EXPECT_GT(Qlines, 40);
  EXPECT_LT(Qlines, 60);
  EXPECT_NEAR(Qlines, at.gamma_per_mm.imag() / (2 * at.gamma_per_mm.real()), 0.03 * Qlines);
  // A shorted end does not radiate.
  stub.end = {EndKind::shorted, 0};
  stub.fringing = false;
  const Outcome<SeriesResonanceView> shorted = hjkj.engine(stub)->resonance();
  ASSERT_TRUE(shorted.ok());
  EXPECT_FALSE(shorted->Q_radiation.has_value());
}

}  // namespace
}  // namespace strav
