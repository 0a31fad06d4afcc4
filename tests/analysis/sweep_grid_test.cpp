// The sweep's grid at each precision, and its rows as CSV and JSON.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/batch_json.h"
#include "analysis/sweep.h"
#include "analysis/sweep_csv.h"
#include "base/version.h"
#include "tests/analysis/sweep_rows.h"

namespace strav {
namespace {

SweepRange range(double first, double last, int count, bool logarithmic = false) {
  SweepRange r;
  r.first_MHz = first;
  r.last_MHz = last;
  r.count = count;
  r.logarithmic = logarithmic;
  return r;
}

std::vector<double> grid(const SweepRange& r, Precision p = Precision::single) {
  const Outcome<std::vector<double>> f = sweepFrequencies(r, p);
  EXPECT_TRUE(f.ok()) << f.reason();
  return f.ok() ? *f : std::vector<double>{};
}

double single(double value) { return static_cast<float>(value); }

TEST(SweepFrequencies, LinearStepsEndExactlyAtBothEnds) {
  const auto f = grid(range(100, 200, 11));
  ASSERT_EQ(f.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(f[i], 100.0f + 10.0f * static_cast<float>(i)) << i;
  // A falling sweep runs the other way.
  EXPECT_EQ(grid(range(3000, 1, 4)),
            (std::vector<double>{3000, single(3000 - 2999.0 / 3), single(3000 - 2999.0 * 2 / 3), 1}));
  // Each value is rounded once from the double, not accumulated: the 1/3 steps stay on the grid.
  const auto thirds = grid(range(1, 2, 4));
  EXPECT_EQ(thirds[1], single(1 + 1.0 / 3));
  // A full-precision model keeps the doubles.
  EXPECT_EQ(grid(range(1, 2, 4), Precision::full)[1], 1 + 1.0 / 3);
}

TEST(SweepFrequencies, TheScreensModelTakesTheTypedSinglesOfTheEnds) {
  SweepRange r = range(1000.0000000001, 2000, 2);
  r.firstSingle = std::nextafter(1000.0f, 2000.0f);
  EXPECT_EQ(grid(r)[0], double{*r.firstSingle});
  EXPECT_EQ(grid(r, Precision::full)[0], 1000.0000000001);
}

TEST(SweepFrequencies, LogarithmicStepsHaveEqualRatios) {
  const auto f = grid(range(1, 10000, 5, true));
  ASSERT_EQ(f.size(), 5u);
  const double expected[] = {1, 10, 100, 1000, 10000};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(f[i], expected[i], expected[i] * 1e-6) << i;
  EXPECT_EQ(f.front(), 1.0);
  EXPECT_EQ(f.back(), 10000.0);
}

TEST(SweepFrequencies, OnePointIsTheFirstFrequency) {
  EXPECT_EQ(grid(range(144, 144, 1)), std::vector<double>{144});
  EXPECT_EQ(grid(range(144, 300, 1, true)), std::vector<double>{144});
}

TEST(SweepFrequencies, RefusesGridsThatCannotBeMade) {
  const SweepRange bad[] = {
      range(100, 200, 0),                    // no points
      range(100, 200, kMaxSweepPoints + 1),  // too many
      range(-1, 200, 5),                     // a negative frequency
      range(0, 200, 5),                      // no frequency at 0, for any model
      range(144, 144, 3),                    // one frequency three times
      range(1000, 1000.001, 1000),           // steps below single precision
  };
  for (const SweepRange& r : bad)
    EXPECT_FALSE(sweepFrequencies(r, Precision::single).ok())
        << r.first_MHz << ":" << r.last_MHz << ":" << r.count;
  // Steps a double tells apart.
  EXPECT_TRUE(sweepFrequencies(range(1000, 1000.001, 1000), Precision::full).ok());
}

using test::row;
const auto failed = test::failedRow;

TEST(SweepOutput, CsvHasTheFaultColumnOnlyWhenARowHasNoResult) {
  Sweep good;
  good.precision = Precision::single;
  good.rows = {row(144, -1050.5, single(1.05), -1160.25), row(300, 2.5, -212.125, single(1.3))};
  EXPECT_EQ(sweepCsv(good),
            "f_MHz,X1_ohm,C1_pF,L1_nH\n"
            "144,-1050.5,1.05,-1160.25\n"
            "300,2.5,-212.125,1.3\n");
  Sweep mixed = good;
  mixed.rows.insert(mixed.rows.begin() + 1, failed(200, "Division by zero"));
  EXPECT_EQ(sweepCsv(mixed),
            "f_MHz,X1_ohm,C1_pF,L1_nH,fault\n"
            "144,-1050.5,1.05,-1160.25,\n"
            "200,,,,Division by zero\n"
            "300,2.5,-212.125,1.3,\n");
  // A lossy model's rows: R1, every number a double.
  Sweep lossy;
  lossy.lossy = true;
  SweepRow r = row(1000, -140.52673000001, 1.1, -22.3);
  r.view->R1_ohm = 0.25;
  lossy.rows = {r};
  EXPECT_EQ(sweepCsv(lossy), "f_MHz,X1_ohm,C1_pF,L1_nH,R1_ohm\n1000,-140.52673000001,1.1,-22.3,0.25\n");
}

TEST(SweepOutput, JsonHoldsTheStubAndOneObjectPerRow) {
  StubSpec spec;
  const auto engine = findLineModel("h75")->engine(spec);
  Sweep sweep;
  sweep.precision = Precision::single;
  sweep.rows = {row(144, -1050.5, 1.5, -1160.25), failed(200, "Overflow")};
  EXPECT_EQ(sweepJson(*engine, sweep),
            "{\"version\": \"" + std::string(kStravVersion) +
                "\", \"model\": \"h75\", \"Er\": 4.5, \"h_mm\": 1.6, \"t_um\": 30, \"w1_mm\": 1, "
                "\"w2_mm\": 3, \"n\": 8, \"l_mm\": 10, \"f_MHz\": 144, \"termination\": "
                "\"short\", \"fringing\": false, \"rows\": [\n"
                "  {\"f_MHz\": 144, \"X1_ohm\": -1050.5, \"C1_pF\": 1.5, \"L1_nH\": -1160.25, "
                "\"warnings\": []},\n"
                "  {\"f_MHz\": 200, \"X1_ohm\": null, \"C1_pF\": null, \"L1_nH\": null, "
                "\"fault\": \"Overflow\"}\n"
                "]}");
}

}  // namespace
}  // namespace strav
