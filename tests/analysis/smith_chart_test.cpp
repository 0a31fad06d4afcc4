#include "analysis/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "analysis/stub_engine.h"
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
  const std::string svg = smithChartSvg(rows, 50, {"STRAV 0.5.0", "model: hjkj"});
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // The centre of the chart holds the first marker.
  EXPECT_NE(svg.find("<circle cx=\"420\" cy=\"380\" r=\"5\""), std::string::npos) << svg;
  // The resonance on the real axis at Gamma = -45/55 of the 270 pixel radius.
  const double x = 420 + 270 * (-45.0 / 55.0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "<circle cx=\"%.2f\" cy=\"380\"", x);
  EXPECT_NE(svg.find(expected), std::string::npos) << expected;
  for (const char* text : {">100 MHz<", ">400 MHz<", ">fres \u2248 250 MHz<", ">STRAV 0.5.0<",
                           ">model: hjkj<", ">+j1<", ">-j0.2<", ">0.5<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_NE(smithChartSvg({}, 50, {}).find("no frequency of the sweep gave a result"),
            std::string::npos);
}

constexpr double kPi = 3.14159265358979323846;
// The chart's centre and radius on the page.
constexpr double kCentreX = 420, kCentreY = 380, kRadius = 270;

/// A text of the chart and the box it covers: the width 0.58 of the size per character (the
/// common sans-serif faces set digits at about 0.55), the height from the ascent to the descent.
struct Text {
  std::string content;
  double left, top, right, bottom;
};

std::vector<Text> texts(const std::string& svg) {
  const std::regex element(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\" "
      "text-anchor=\"(start|middle|end)\">([^<]*)</text>");
  std::vector<Text> found;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const double x = std::stod(m[1]), y = std::stod(m[2]), size = std::stod(m[3]);
    const std::string content = m[5];
    double characters = 0;
    for (unsigned char c : content) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    const double width = 0.58 * size * characters;
    const double left = m[4] == "start" ? x : m[4] == "end" ? x - width : x - width / 2;
    found.push_back({content, left, y - 0.75 * size, left + width, y + 0.2 * size});
  }
  return found;
}

/// The pairs of texts that overprint, e.g. "6000 MHz / +j2".
std::vector<std::string> overprints(const std::string& svg) {
  const std::vector<Text> all = texts(svg);
  std::vector<std::string> found;
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (all[i].left < all[j].right && all[j].left < all[i].right && all[i].top < all[j].bottom &&
          all[j].top < all[i].bottom)
        found.push_back(all[i].content + " / " + all[j].content);
  return found;
}

/// The lossless row whose S11 lies on the rim at the angle `angle`.
SweepRow rimRow(double f, double angle, double z0 = 50) {
  const std::complex<double> gamma = std::polar(1.0, angle);
  return test::row(f, (z0 * (1.0 + gamma) / (1.0 - gamma)).imag());
}

/// The row of impedance z (a lossy walk's).
SweepRow impedanceRow(double f, std::complex<double> z) {
  return lossyRow(f, z);
}

/// The points of the chart's curve on the page.
std::vector<std::pair<double, double>> curvePoints(const std::string& svg) {
  const std::size_t at = svg.rfind("<polyline points=\"", svg.find("stroke=\"#1f4e9c\" stroke-width"));
  const std::size_t start = svg.find('"', at) + 1;
  const std::string points = svg.substr(start, svg.find('"', start) - start);
  std::vector<std::pair<double, double>> found;
  std::size_t i = 0;
  while (i < points.size()) {
    std::size_t comma = points.find(',', i), space = points.find(' ', i);
    if (space == std::string::npos) space = points.size();
    found.emplace_back(std::stod(points.substr(i, comma - i)),
                       std::stod(points.substr(comma + 1, space - comma - 1)));
    i = space + 1;
  }
  return found;
}

TEST(SmithChartLabels, NoLabelPrintsOverAnotherWhereverTheSweepEnds) {
  // Sweeps whose ends land on each rim label (+-j0.2 ... +-j5), on each resistance label of the
  // real axis, and on both at once; two resonances at one point beside an end.
  struct Case {
    std::string name;
    std::vector<SweepRow> rows;
  };
  std::vector<Case> cases;
  for (const double x : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    for (const double sign : {1.0, -1.0}) {
      const double angle = std::arg((std::complex<double>(0, sign * x) - 1.0) /
                                    (std::complex<double>(0, sign * x) + 1.0));
      const std::string label = (sign > 0 ? "+j" : "-j") + std::to_string(x);
      cases.push_back({"last on " + label, {rimRow(100, angle + 2.5), rimRow(6000, angle)}});
      cases.push_back({"first on " + label, {rimRow(100, angle), rimRow(20000, angle - 2.5)}});
      cases.push_back({"both near " + label, {rimRow(100, angle + 0.01), rimRow(200, angle)}});
    }
  }
  for (const double r : {0.2, 0.5, 1.0, 2.0, 5.0}) {
    cases.push_back({"last on r = " + std::to_string(r),
                     {impedanceRow(100, {25, 40}), impedanceRow(6000, {50 * r, 0})}});
    cases.push_back({"first on r = " + std::to_string(r),
                     {impedanceRow(100, {50 * r, 0}), impedanceRow(6000, {25, -40})}});
  }
  cases.push_back({"resonances at the short beside an end",
                   {impedanceRow(100, {0.01, -0.2}), impedanceRow(200, {0.01, -10}),
                    impedanceRow(300, {0.01, 10}), impedanceRow(400, {0.01, -10}),
                    impedanceRow(500, {0.01, 10}), impedanceRow(600, {0.01, 0.2})}});
  const std::vector<std::string> caption = {"STRAV 0.4.0", "model: h75"};
  for (const Case& c : cases) {
    const std::string svg = smithChartSvg(c.rows, 50, caption);
    EXPECT_EQ(overprints(svg), std::vector<std::string>{}) << c.name;
    // Every label is still there.
    const std::vector<Text> all = texts(svg);
    for (const char* text : {"+j0.2", "-j5", "0.5", "5", "STRAV 0.4.0"})
      EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                              [text](const Text& t) { return t.content == text; }))
          << c.name << ": " << text;
  }
}

TEST(SmithChartLabels, RealSweepsKeepTheirLabelsApart) {
  // The screen's open stub with fringing, as a new user sweeps it: linear to 6 GHz, and in
  // equal ratios to 20 GHz, at several densities.
  StubSpec open;  // the screen's defaults, as strav calc --C 0 --fringing sets them
  open.end = {EndKind::capacitance, 0};
  open.fringing = true;
  const auto engine = findLineModel("h75")->engine(open);
  for (const bool logarithmic : {false, true}) {
    for (const int count : {7, 30, 60, 61, 200}) {
      SweepRange range;
      range.first_MHz = 100;
      range.last_MHz = logarithmic ? 20000 : 6000;
      range.count = count;
      range.logarithmic = logarithmic;
      const std::vector<SweepRow> rows =
          runSweep(*engine, *sweepFrequencies(range, engine->precision())).rows;
      const std::string svg = smithChartSvg(rows, 50, {"STRAV 0.4.0"});
      EXPECT_EQ(overprints(svg), std::vector<std::string>{})
          << (logarithmic ? "log " : "") << count << " points";
    }
  }
}

TEST(SmithChartCurve, FollowsTheStubBetweenSparseRows) {
  // A lossless stub's S11 on the rim, three rows far apart: the curve stays on the rim between
  // them, with or without the stub at hand.
  const std::vector<SweepRow> rim = {rimRow(100, 3.0), rimRow(200, 0.5), rimRow(300, -2.0)};
  auto onRim = [](const SweepEvaluator& evaluate, const std::vector<SweepRow>& rows) {
    const auto points = curvePoints(smithChartSvg(rows, 50, {}, evaluate));
    double worst = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      // The middle of each straight piece, where a chord cuts inside.
      const double x = (points[i].first + points[i + 1].first) / 2 - kCentreX;
      const double y = (points[i].second + points[i + 1].second) / 2 - kCentreY;
      worst = std::max(worst, std::abs(std::hypot(x, y) - kRadius));
    }
    return std::make_pair(points.size(), worst);
  };
  auto [count, worst] = onRim({}, rim);
  EXPECT_GT(count, 100u);
  EXPECT_LT(worst, 0.1);  // pixels
  // S11 of |0.8| turning clockwise with f, as a lossy stub's does: evaluated between the rows,
  // every piece of the curve short and on that circle.
  auto spiral = [](double f) {
    const std::complex<double> gamma = std::polar(0.8, -2 * kPi * f / 250.0);
    return impedanceRow(f, 50.0 * (1.0 + gamma) / (1.0 - gamma));
  };
  const SweepEvaluator evaluate = [&spiral](const std::vector<double>& frequencies) {
    std::vector<SweepRow> rows;
    for (const double f : frequencies) rows.push_back(spiral(f));
    return rows;
  };
  const std::vector<SweepRow> sparse = {spiral(100), spiral(220), spiral(330), spiral(400)};
  const auto points = curvePoints(smithChartSvg(sparse, 50, {}, evaluate));
  ASSERT_GT(points.size(), 100u);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const double x = (points[i].first + points[i + 1].first) / 2 - kCentreX;
    const double y = (points[i].second + points[i + 1].second) / 2 - kCentreY;
    ASSERT_NEAR(std::hypot(x, y), 0.8 * kRadius, 0.1) << "piece " << i;
  }
  // Without the stub at hand the lossy rows can only be joined straight.
  EXPECT_EQ(curvePoints(smithChartSvg(sparse, 50, {})).size(), 4u);
}

}  // namespace
}  // namespace strav
