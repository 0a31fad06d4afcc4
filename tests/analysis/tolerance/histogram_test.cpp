// The histogram of a study: every result in a bar, the window's edges where its numbers lie on
// the axis, the bars inside the window told apart from those outside.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "analysis/tolerance/tolerance_histogram.h"

namespace strav {
namespace {

struct Bar {
  double x, width, height;
  bool inside;
};

std::vector<Bar> barsOf(const std::string& svg) {
  std::vector<Bar> bars;
  const std::regex rect(
      R"re(<rect x="([-0-9.]+)" y="[-0-9.]+" width="([-0-9.]+)" height="([-0-9.]+)" fill="(#2e7d32|#9e9e9e|#1f4e9c)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    bars.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4] == "#2e7d32"});
  }
  return bars;
}

/// The x of the window's dashed edge lines, in order.
std::vector<double> edgesOf(const std::string& svg) {
  std::vector<double> edges;
  const std::regex line(R"re(<line x1="([-0-9.]+)"[^>]*stroke="#1b5e20")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
       ++it)
    edges.push_back(std::stod((*it)[1]));
  return edges;
}

TEST(ToleranceHistogram, DrawsEveryResultAndMarksTheWindowWhereItLies) {
  // 1000 results spread evenly over 0..10, the window 4..7.
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) values.push_back(i * 0.01);
  HistogramOptions options;
  options.resultLabel = "X1_ohm";
  options.window = SpecWindow{4, 7};
  options.caption = {"the caption's line"};
  const std::string svg = toleranceHistogramSvg(values, options);

  const std::vector<Bar> bars = barsOf(svg);
  ASSERT_EQ(bars.size(), static_cast<std::size_t>(histogramBins(values.size())));
  const std::vector<double> edges = edgesOf(svg);
  ASSERT_EQ(edges.size(), 2u);
  for (const Bar& bar : bars) {
    const double middle = bar.x + bar.width / 2;
    EXPECT_EQ(bar.inside, middle > edges[0] && middle < edges[1]) << "bar at " << bar.x;
    EXPECT_NEAR(bar.height, bars.front().height, 0.02 * bars.front().height + 0.02)
        << "an even spread gives bars of one height";
  }
  EXPECT_NE(svg.find(">4</text>"), std::string::npos);
  EXPECT_NE(svg.find(">7</text>"), std::string::npos);
  EXPECT_NE(svg.find("X1_ohm"), std::string::npos);
  EXPECT_NE(svg.find("the caption"), std::string::npos);
}

TEST(ToleranceHistogram, AWindowFarFromTheResultsIsCutAtTheFrameAndNoResultsSaySo) {
  std::vector<double> values = {1, 2, 3};
  HistogramOptions options;
  options.window = SpecWindow{100, 200};
  const std::string svg = toleranceHistogramSvg(values, options);
  EXPECT_TRUE(edgesOf(svg).empty()) << "neither edge lies within half the span of the results";
  for (const Bar& bar : barsOf(svg)) EXPECT_FALSE(bar.inside);
  EXPECT_NE(svg.find("window 100 to 200 \u2192"), std::string::npos);
  EXPECT_NE(toleranceHistogramSvg({}, options).find("no sample gave a result"), std::string::npos);
  EXPECT_EQ(histogramBins(1000), 20);
  EXPECT_EQ(histogramBins(100000), 80);
  EXPECT_EQ(histogramBins(5), 10);
}

}  // namespace
}  // namespace strav
