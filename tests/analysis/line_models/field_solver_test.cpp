// The field solver of the cross-section: the slab's images, the solve against exact and
// independently converged results, and its own error estimate.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/line_models/field/cross_section.h"
#include "analysis/line_models/field/image_series.h"

namespace strav::field {
namespace {

TEST(SlabImages, InterpolateTheReflectionWithExactEnds) {
  for (const double Er : {1.0001, 2.2, 4.5, 12.9, 50.0, 128.0}) {
    const SlabImages images = slabImages(Er);
    const double K = (Er - 1) / (Er + 1);
    EXPECT_EQ(images.weights[0], -K) << Er;  // the mirror image, where charge meets the interface
    double sum = 0;
    for (double a : images.weights) sum += a;
    EXPECT_NEAR(sum, -1.0, 1e-12) << Er;  // the images carry the line's charge, negated
    EXPECT_LT(images.interpolationError, 1e-9) << Er;
    EXPECT_LE(images.weights.size(), 16u) << Er;  // geometric convergence, not K^n
  }
  // In vacuum the ground's image alone.
  const SlabImages air = slabImages(1.0);
  ASSERT_EQ(air.weights.size(), 2u);
  EXPECT_EQ(air.weights[1], -1.0);
}

TEST(FieldSolver, NarrowThickStripOfTwoIndependentConvergedSolves) {
  // Er 4.5, h 1.6 mm, t 30 um, w 0.2 mm: a boundary-element solve with the exact image series
  // and a finite-volume solve with its box and grid extrapolated away agree on 138.56 ohm and
  // eeff 2.8923 to 1e-5.
  const FieldSolution s = solveCrossSection(CrossSection{4.5, 1.6, 0.2, 0.030});
  EXPECT_NEAR(s.Zo_ohm / 138.56 - 1, 0, 1e-4);
  EXPECT_NEAR(s.eeff / 2.8923 - 1, 0, 1e-4);
  EXPECT_NEAR(s.Z01_ohm, s.Zo_ohm * std::sqrt(s.eeff), 1e-9 * s.Z01_ohm);
  EXPECT_GT(s.Zo_error, 0);
  EXPECT_LT(s.Zo_error, 1e-4);
  EXPECT_LT(s.eeff_error, 1e-4);
}

TEST(FieldSolver, VacuumIsTheAirLine) {
  for (const double t : {0.0, 0.1}) {
    const FieldSolution s = solveCrossSection(CrossSection{1.0, 1.0, 2.0, t});
    EXPECT_EQ(s.eeff, 1.0);
    EXPECT_DOUBLE_EQ(s.Zo_ohm, s.Z01_ohm);
    EXPECT_NEAR(solveAirCapacitance(1.0, 2.0, t, 12), solveCapacitances({1.0, 1.0, 2.0, t}, 12).C0,
                1e-12);
  }
}

TEST(FieldSolver, ScalesWithTheCrossSection) {
  // Only w/h and t/h count: the same section in metres and in mm.
  const FieldSolution mm = solveCrossSection(CrossSection{9.8, 0.635, 0.6, 0.017});
  const FieldSolution m = solveCrossSection(CrossSection{9.8, 0.635e-3, 0.6e-3, 0.017e-3});
  EXPECT_NEAR(mm.Zo_ohm / m.Zo_ohm, 1.0, 1e-12);
  EXPECT_NEAR(mm.eeff / m.eeff, 1.0, 1e-12);
}

}  // namespace
}  // namespace strav::field
