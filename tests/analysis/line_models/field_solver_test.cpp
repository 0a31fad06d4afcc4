// The field solver of the cross-section: the slab's images, the solve against exact and
// independently converged results, and its own error estimate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

struct Reference {
  double Er, u, T, Zo, eeff, Z01, estimate;
  std::string method;
};

std::vector<Reference> referenceTable() {
  std::ifstream in(FIELD_REFERENCE_TABLE);
  std::vector<Reference> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("Er,", 0) == 0) continue;
    std::istringstream fields(line);
    Reference r;
    char comma;
    fields >> r.Er >> comma >> r.u >> comma >> r.T >> comma >> r.Zo >> comma >> r.eeff >> comma >>
        r.Z01 >> comma >> r.estimate >> comma;
    std::getline(fields, r.method);
    rows.push_back(r);
  }
  return rows;
}

TEST(FieldSolver, WithinATenThousandthOfTheIndependentReferences) {
  // The table holds thin strips by the spectral-domain Galerkin method (exact Green's function,
  // geometric convergence) and thick ones by boundary elements with the dielectric's
  // polarisation charges as unknowns (no images), each converged to 1e-6 (up to 5e-5 for the
  // narrowest thick strips at high Er, the second method's weak spot), over random
  // sections of Er 1-50, w/h 0.05-20, t/h 0-0.3 and the corners.
  const std::vector<Reference> rows = referenceTable();
  ASSERT_GE(rows.size(), 40u);
  double worstZo = 0, worstEeff = 0;
  for (const Reference& r : rows) {
    ASSERT_LT(r.estimate, 6e-5) << "the reference itself is not converged";
    const FieldSolution s = solveCrossSection(CrossSection{r.Er, 1.0, r.u, r.T});
    const double eZo = std::abs(s.Zo_ohm / r.Zo - 1), eEeff = std::abs(s.eeff / r.eeff - 1);
    EXPECT_LT(eZo, 1e-4) << r.Er << " " << r.u << " " << r.T;
    EXPECT_LT(eEeff, 1e-4) << r.Er << " " << r.u << " " << r.T;
    EXPECT_NEAR(s.Z01_ohm / r.Z01, 1.0, 1e-4) << r.Er << " " << r.u << " " << r.T;
    // The solver's own estimate does not promise more than it holds (within the reference's).
    EXPECT_GE(s.Zo_error + r.estimate + 1e-6, eZo) << r.Er << " " << r.u << " " << r.T;
    EXPECT_GE(s.eeff_error + r.estimate + 1e-6, eEeff) << r.Er << " " << r.u << " " << r.T;
    worstZo = std::max(worstZo, eZo);
    worstEeff = std::max(worstEeff, eEeff);
  }
  RecordProperty("worst_Zo_error", std::to_string(worstZo));
  RecordProperty("worst_eeff_error", std::to_string(worstEeff));
}

}  // namespace
}  // namespace strav::field
