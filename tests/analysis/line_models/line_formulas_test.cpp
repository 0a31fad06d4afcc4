// Each formula of the hjkj model against an independent reference or a limit it must meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/line_models/field_statics.h"
#include "analysis/line_models/hammerstad_jensen.h"
#include "analysis/line_models/kirschning_jansen.h"
#include "analysis/line_models/line_loss.h"
#include "analysis/line_models/open_end.h"

namespace strav {
namespace {

constexpr double kH = 1.6;  // mm, the substrate of the reference table

struct Reference {
  double Er, w_mm;
  double Zo, eeff0, eeff10GHz;  // static Zo and eeff, eeff at 10 GHz
};

// scikit-rf 0.15.4 (Debian), MLine with t = 0, a frequency-invariant dielectric and the
// kirschningjansen dispersion: an implementation of the same Hammerstad-Jensen and
// Kirschning-Jansen formulas written by others. Its eta0 is sqrt(mu0/eps0) of CODATA 2018, ours
// 4e-7 pi c: they differ by 5e-10, so 1e-7 is the agreement expected of the same formulas.
constexpr Reference kSkrf[] = {
    {2.2, 0.2, 192.11393503, 1.68515144, 1.70731146},
    {2.2, 1, 116.36947204, 1.74157944, 1.77975642},
    {2.2, 3, 68.26712255, 1.82820614, 1.88975680},
    {2.2, 10, 29.9086705, 1.96326037, 2.04966593},
    {4.5, 0.2, 144.42214618, 2.98187265, 3.10529911},
    {4.5, 1, 86.63112863, 3.142487, 3.34833879},
    {4.5, 3, 50.10833988, 3.39334769, 3.70405059},
    {4.5, 10, 21.52339946, 3.79097079, 4.16725867},
    {9.8, 0.2, 102.15323721, 5.96008468, 6.53644464},
    {9.8, 1, 60.90467736, 6.35799493, 7.26288912},
    {9.8, 3, 34.92344165, 6.98577163, 8.21799715},
    {9.8, 10, 14.82517892, 7.99047132, 9.24433411},
};

TEST(HammerstadJensen, ZeroThicknessAgreesWithScikitRf) {
  for (const Reference& r : kSkrf) {
    const double u = r.w_mm / kH;
    const hj::Static s = hj::line(u, 0, r.Er);
    EXPECT_NEAR(s.Zo / r.Zo, 1, 1e-7) << "Er " << r.Er << " w " << r.w_mm;
    // The reference's eeff is at 1 MHz, where dispersion has moved it by up to 5e-7.
    EXPECT_NEAR(kj::eeff(u, r.Er, s.eeff, 0.001 * kH) / r.eeff0, 1, 1e-7)
        << "Er " << r.Er << " w " << r.w_mm;
  }
}

TEST(KirschningJansen, DispersiveEeffAgreesWithScikitRf) {
  const double fn = 10.0 * kH;  // 10 GHz
  for (const Reference& r : kSkrf) {
    const double u = r.w_mm / kH;
    const double eeff = kj::eeff(u, r.Er, hj::line(u, 0, r.Er).eeff, fn);
    EXPECT_NEAR(eeff / r.eeff10GHz, 1, 1e-7) << "Er " << r.Er << " w " << r.w_mm;
  }
}

TEST(HammerstadJensen, AirLineAndLimits) {
  // In air the line is TEM: eeff = 1 at every width, and Zo = Z01.
  for (const double u : {0.01, 0.1, 1.0, 10.0, 100.0}) {
    EXPECT_DOUBLE_EQ(hj::eeff(u, 1.0), 1.0) << u;
    EXPECT_DOUBLE_EQ(hj::line(u, 0, 1.0).Zo, hj::Z01(u)) << u;
  }
  // A very wide strip is a parallel plate, Z01 -> eta0 h / w (H-J 1980 fit it to 0.01 %).
  const double eta0 = 4e-7 * std::numbers::pi * 299792458.0;
  EXPECT_NEAR(hj::Z01(1000) / (eta0 / 1000), 1, 0.01);
  // The filling factor lies between 1/2 (a needle) and 1 (a plate).
  EXPECT_GT(hj::q(0.01, 4.5), 0.5);
  EXPECT_LT(hj::q(100, 4.5), 1.0);
}

TEST(HammerstadJensen, ThicknessWidensAndLowersEeff) {
  // The width corrections of H-J 1980 at t/h = 30 um / 1.6 mm: du1 grows with u towards the
  // wide-strip value T/pi (1 + ln(4e/T ... )), dur is smaller on a substrate.
  const double T = 0.03 / kH;
  for (const double u : {0.125, 0.625, 1.875}) {
    const double d1 = hj::du1(u, T);
    const double dr = hj::dur(u, T, 4.5);
    EXPECT_GT(d1, 0) << u;
    EXPECT_LT(dr, d1) << u;
    EXPECT_GT(dr, d1 / 2) << u;
    // A thick strip: a lower Zo and, its field less in the substrate, a lower eeff.
    const hj::Static thin = hj::line(u, 0, 4.5);
    const hj::Static thick = hj::line(u, T, 4.5);
    EXPECT_LT(thick.Zo, thin.Zo) << u;
    EXPECT_LT(thick.eeff, thin.eeff) << u;
  }
  // Bahl-Garg: the filling factor drops by T/(4.6 sqrt(u)).
  EXPECT_DOUBLE_EQ(hj::qThickReduction(1.0, 0.046), 0.01);
  EXPECT_EQ(hj::du1(1.0, 0), 0);
}

TEST(HammerstadJensen, ThickStripWithinTheFieldSolution) {
  // The field solver (0.01 %) judges the thick strip: Hammerstad-Jensen's own correction stays
  // within 0.2 % (Zo) and 0.6 % (eeff) for w/h >= 0.2 and t/h <= 0.05, the common calculators'
  // Bahl-Garg combination lies up to 1.7 % and 3.9 % off (it counts the metal twice).
  double worstBgEeff = 0;
  for (const double Er : {2.2, 4.5, 9.8}) {
    for (const double u : {0.2, 0.5, 1.0, 3.0, 10.0}) {
      for (const double T : {0.01, 0.02, 0.05}) {
        const field_line::FieldStatics f = field_line::solveStatics(Er, 1.0, T * 1e3, u);
        const hj::Static s = hj::line(u, T, Er);
        EXPECT_NEAR(s.Zo / f.Zo_ohm, 1, 0.002) << Er << " " << u << " " << T;
        EXPECT_NEAR(s.eeff / f.eeff, 1, 0.006) << Er << " " << u << " " << T;
        worstBgEeff = std::max(worstBgEeff, std::abs(hj::lineBahlGarg(u, T, Er).eeff / f.eeff - 1));
      }
    }
  }
  EXPECT_GT(worstBgEeff, 0.02);
  // Very thick metal: eeff stays above 1 (the combination gave 0.74 for w 0.2 mm, t = h).
  for (const double u : {0.01, 0.05, 0.125}) {
    EXPECT_GT(hj::line(u, 1.0, 4.5).eeff, 1.0) << u;
    EXPECT_TRUE(std::isfinite(hj::line(u, 1.0, 4.5).Zo)) << u;
  }
}

TEST(KirschningJansen, DispersionLimits) {
  const double u = 1.875;
  const double Er = 4.5;
  const hj::Static s = hj::line(u, 0, Er);
  // At zero frequency both are the static values.
  EXPECT_DOUBLE_EQ(kj::eeff(u, Er, s.eeff, 0), s.eeff);
  EXPECT_NEAR(kj::Zo(u, Er, s.eeff, s.eeff, s.Zo, 0), s.Zo, 1e-12 * s.Zo);
  // In air nothing disperses.
  const hj::Static air = hj::line(u, 0, 1.0);
  EXPECT_DOUBLE_EQ(kj::eeff(u, 1.0, air.eeff, 16), 1.0);
  EXPECT_NEAR(kj::Zo(u, 1.0, 1.0, 1.0, air.Zo, 16), air.Zo, 1e-12 * air.Zo);
  // eeff rises monotonically towards Er. The power-current Zo of a wide strip first dips a
  // little (0.04 % at 1.25 GHz on 1.6 mm) and then rises with eeff: fitted to that behaviour of
  // the field solutions, as J-K 1983 show it.
  double previousEeff = s.eeff;
  double previousZo = kj::Zo(u, Er, s.eeff, kj::eeff(u, Er, s.eeff, 8), s.Zo, 8);
  EXPECT_NEAR(kj::Zo(u, Er, s.eeff, kj::eeff(u, Er, s.eeff, 2), s.Zo, 2) / s.Zo, 1, 1e-3);
  for (double fn = 2; fn <= 40; fn += 2) {
    const double e = kj::eeff(u, Er, s.eeff, fn);
    EXPECT_GT(e, previousEeff) << fn;
    EXPECT_LT(e, Er) << fn;
    previousEeff = e;
    if (fn > 8) {
      const double z = kj::Zo(u, Er, s.eeff, e, s.Zo, fn);
      EXPECT_GT(z, previousZo) << fn;
      previousZo = z;
    }
  }
}

TEST(KirschningJansenKoster, OpenEndNearHammerstadsExtension) {
  // Hammerstad's 1975 extension, 0.412 h (eeff + 0.3)(u + 0.264)/((eeff - 0.258)(u + 0.8)), is
  // an older, simpler fit of the same effect: on this substrate the two lie up to 12 % apart
  // (KJK is larger for wide strips), so 15 % catches a mistyped term, not a fine error.
  for (const double u : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    const double eeff = hj::line(u, 0, 4.5).eeff;
    const double hammerstad = 0.412 * (eeff + 0.3) * (u + 0.264) / ((eeff - 0.258) * (u + 0.8));
    EXPECT_NEAR(kjk::dlOverH(u, 4.5, eeff) / hammerstad, 1, 0.15) << u;
  }
  // The terms of the fit: xi5 -> 1 for a wide strip, xi4 = 1 in air.
  EXPECT_NEAR(kjk::xi5(10), 1, 1e-12);
  EXPECT_DOUBLE_EQ(kjk::xi4(2, 1.0), 1 + 0.0377 * std::atan(0.067 * std::pow(2, 1.456)));
}

TEST(Losses, SkinDepthAndSurfaceResistanceOfCopper) {
  // Copper (1.72e-8 ohm m) at 1 GHz: delta = 2.087 um, Rs = 8.24 mohm (textbook values).
  EXPECT_NEAR(loss::skinDepth(1e9, 1.72e-8) * 1e6, 2.0873, 1e-4);
  EXPECT_NEAR(loss::Rs(1e9, 1.72e-8) * 1e3, 8.2403, 1e-4);
  EXPECT_DOUBLE_EQ(loss::Rs(1e9, 1.72e-8) * loss::skinDepth(1e9, 1.72e-8), 1.72e-8);
}

TEST(Losses, RoughnessAndCurrentDistributionFactors) {
  EXPECT_DOUBLE_EQ(loss::KR(0, 2e-6), 1.0);
  EXPECT_NEAR(loss::KR(100e-6, 2e-6), 2.0, 1e-3);  // a very rough surface doubles the loss
  EXPECT_NEAR(loss::KR(2e-6, 2e-6), 1 + 2 / std::numbers::pi * std::atan(1.4), 1e-15);
  EXPECT_NEAR(loss::Ki(50), std::exp(-1.2 * std::pow(50 / 376.730313, 0.7)), 1e-9);
  EXPECT_EQ(loss::alphaC(1e9, 0, 0, 50, 1e-3), 0);  // a lossless conductor
}

TEST(Losses, DielectricLossOfAFilledLineIsTheTemLoss) {
  // q = 1, eeff = Er: the plane-wave loss pi sqrt(Er) tand / lambda0.
  const double lambda0 = 299792458.0 / 1e9;
  EXPECT_NEAR(loss::alphaD(1e9, 4.5, 4.5, 1, 0.02),
              std::numbers::pi * std::sqrt(4.5) * 0.02 / lambda0, 1e-12);
  EXPECT_EQ(loss::alphaD(1e9, 4.5, 3.4, 0.7, 0), 0);
}

}  // namespace
}  // namespace strav
