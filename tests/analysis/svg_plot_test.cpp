#include "analysis/svg_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/analysis/sweep_rows.h"

namespace strav {
namespace {

std::vector<SweepRow> curve(std::initializer_list<std::pair<float, float>> points) {
  std::vector<SweepRow> rows;
  for (const auto& [f, x] : points) rows.push_back(test::row(f, x));
  return rows;
}

TEST(SeriesResonances, OnlyRisesThroughZeroCount) {
  struct Case {
    const char* what;
    std::vector<SweepRow> rows;
    std::vector<double> zeros;
  };
  std::vector<SweepRow> faulted = curve({{100, -10}, {200, 5}, {300, 10}});
  faulted[1] = test::failedRow(200, "Overflow");
  const Case cases[] = {
      {"a rise, interpolated", curve({{100, -30}, {200, 10}}), {175}},
      {"a pole is no zero", curve({{100, 500}, {200, -500}}), {}},
      {"zero at a row", curve({{100, -1}, {200, 0}, {300, 4}}), {200}},
      {"zero at the first row", curve({{100, 0}, {200, 4}}), {100}},
      {"zero, pole, zero",
       curve({{1, -2}, {2, 2}, {3, 9e4}, {4, -9e4}, {5, -1}, {6, 3}}),
       {1.5, 5.25}},
      {"falling order is sorted first", curve({{300, 10}, {200, -10}, {100, -30}}), {250}},
      {"a faulted row is stepped over", faulted, {(100 + 200.0 * 10 / 20)}},
      {"none", curve({{100, -3}, {200, -1}}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(seriesResonances(c.rows), c.zeros) << c.what;
}

TEST(ReactancePlot, HasAxesUnitsAndLabelledResonances) {
  const std::string svg = reactancePlotSvg(
      curve({{1000, -200}, {2000, -50}, {3000, 10}, {4000, 300}, {5000, -400}, {6000, 20}}), false);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find(">f / MHz</text>"), std::string::npos);
  EXPECT_NE(svg.find(">X1 / ohm</text>"), std::string::npos);
  EXPECT_NE(svg.find("fres \u2248 2833.33 MHz"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fres \u2248 5952.38 MHz"), std::string::npos) << svg;
  EXPECT_NE(svg.find("2 series resonances"), std::string::npos);
  // Tick labels of the frequency axis.
  for (const char* tick : {">1000<", ">3000<", ">6000<"})
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  // The pole between 4000 and 5000 MHz splits the curve in two pieces.
  std::size_t polylines = 0;
  for (auto at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
    ++polylines;
  EXPECT_EQ(polylines, 2u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(ReactancePlot, LogarithmicAxisAndEmptySweeps) {
  const std::string svg = reactancePlotSvg(curve({{1, -5}, {10, -2}, {100, 3}, {1000, 8}}), true);
  for (const char* tick : {">1<", ">10<", ">100<", ">1000<", ">20<", ">500<"})
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  std::vector<SweepRow> allFaulted = curve({{1, 0}, {2, 0}});
  for (auto& row : allFaulted) row = test::failedRow(row.f_MHz, "Overflow");
  EXPECT_NE(reactancePlotSvg(allFaulted, false).find("no frequency of the sweep gave a result"),
            std::string::npos);
  EXPECT_NE(reactancePlotSvg(curve({{144, -3}}), false).find("no series resonance"),
            std::string::npos);
}

}  // namespace
}  // namespace strav
