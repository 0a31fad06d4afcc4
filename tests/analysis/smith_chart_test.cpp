#include "analysis/smith_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/touchstone.h"
#include "tests/analysis/sweep_rows.h"

namespace strav {
namespace {

using test::lossyRow;

TEST(ReflectionOfView, LossyViewsUseTheirImpedance) {
  EXPECT_EQ(reflectionOfView(*lossyRow(100, {50, 0}).view, 50), std::complex<double>(0, 0));
  EXPECT_NEAR(std::abs(reflectionOfView(*lossyRow(100, {1, 30}).view, 50)), 0.97102, 1e-5);
  EXPECT_EQ(reflectionOfView(*test::row(100, 30).view, 50), reflectionOfReactance(30, 50));
}

TEST(SmithChart, MarksTheEndsAndTheResonanceWhereTheyLie) {
  // A matched first row (the centre), a resonance between the second and third rows (X1 from
  // -10 to +10 ohm at R1 = 5 ohm: at 250 MHz, S11 = (5 - 50) / 55 there), a last row.
  const std::vector<SweepRow> rows = {lossyRow(100, {50, 0}), lossyRow(200, {5, -10}),
                                        lossyRow(300, {5, 10}), lossyRow(400, {20, 80})};
  const std::string svg = smithChartSvg(rows, 50, {"STRAV 0.4.0", "model: hjkj"});
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // The centre of the chart holds the first marker.
  EXPECT_NE(svg.find("<circle cx=\"420\" cy=\"380\" r=\"5\""), std::string::npos) << svg;
  // The resonance on the real axis at Gamma = -45/55 of the 270 pixel radius.
  const double x = 420 + 270 * (-45.0 / 55.0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "<circle cx=\"%.2f\" cy=\"380\"", x);
  EXPECT_NE(svg.find(expected), std::string::npos) << expected;
  for (const char* text : {">100 MHz<", ">400 MHz<", ">fres \u2248 250 MHz<", ">STRAV 0.4.0<",
                           ">model: hjkj<", ">+j1<", ">-j0.2<", ">0.5<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_NE(smithChartSvg({}, 50, {}).find("no frequency of the sweep gave a result"),
            std::string::npos);
}

}  // namespace
}  // namespace strav
