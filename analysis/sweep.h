#pragma once
// The frequency sweep: what end 1 sees at each frequency of a grid, from one engine, the
// termination converted at each one (as an edit of f does on the screen). The rows are written
// by analysis/batch_json.h (JSON), analysis/sweep_csv.h, analysis/touchstone.h and the plots.

#include <optional>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

/// A grid of `count` frequencies from `first` to `last` MHz, both included.
struct SweepRange {
  double first_MHz = 0;
  double last_MHz = 0;
  int count = 0;
  bool logarithmic = false;  ///< equal ratios instead of equal steps
  /// The singles the screen stores for the typed ends (see StubSingles); without them a
  /// single-precision model takes the doubles above rounded.
  std::optional<float> firstSingle;
  std::optional<float> lastSingle;
};

inline constexpr int kMaxSweepPoints = 100000;

/// The grid's frequencies for a model of `precision`, each evaluated in double and, for the
/// screen's model, rounded once to a single. No grid (a failure that says why) for a count
/// outside 1..kMaxSweepPoints, a frequency not above 0, F1 = F2 with more than one point, or
/// neighbours the model's precision cannot tell apart.
Outcome<std::vector<double>> sweepFrequencies(const SweepRange& range, Precision precision);

/// One row: what end 1 sees at the grid's frequency, or why the engine gives nothing there.
struct SweepRow {
  double f_MHz = 0;
  std::optional<EndOneView> view;
  std::string failure;  ///< when there is no view
  bool ok() const { return view.has_value(); }
};

/// The rows of one engine, with what the writers need to know of it.
struct Sweep {
  std::string model;
  Precision precision = Precision::full;
  bool lossy = false;  ///< the rows carry R1
  std::vector<SweepRow> rows;
};

/// engine.at(f) at each frequency, on up to `jobs` threads (0: every core the process may use);
/// the rows are the same for any `jobs`. A failure marks its row and the sweep goes on.
Sweep runSweep(const StubEngine& engine, const std::vector<double>& frequencies, int jobs = 1);

/// The rows that gave a result, by rising frequency: what a plot of the sweep draws.
std::vector<SweepRow> goodRowsByFrequency(const std::vector<SweepRow>& rows);

}  // namespace strav
