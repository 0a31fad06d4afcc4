#include "analysis/sweep.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel_for.h"

namespace strav {

Outcome<std::vector<double>> sweepFrequencies(const SweepRange& range, Precision precision) {
  if (range.count < 1 || range.count > kMaxSweepPoints)
    return Failure{"a sweep has 1 to " + std::to_string(kMaxSweepPoints) + " points"};
  const bool single = precision == Precision::single;
  const double first =
      single && range.firstSingle ? *range.firstSingle : storedAs(precision, range.first_MHz);
  const double last =
      single && range.lastSingle ? *range.lastSingle : storedAs(precision, range.last_MHz);
  if (!(first > 0) || !(last > 0) || !std::isfinite(first) || !std::isfinite(last))
    return Failure{"a sweep's frequencies must be finite and above 0 MHz"};
  if (range.count > 1 && first == last)
    return Failure{"a sweep of more than 1 point needs F1 and F2 to differ"};

  std::vector<double> frequencies;
  frequencies.reserve(static_cast<std::size_t>(range.count));
  for (int i = 0; i < range.count; ++i) {
    double f = first;
    if (i > 0 && i == range.count - 1) {
      f = last;  // the end is the typed value, not the end of a rounded walk
    } else if (i > 0) {
      const double share = static_cast<double>(i) / (range.count - 1);
      f = range.logarithmic ? first * std::pow(last / first, share)
                            : first + (last - first) * share;
    }
    frequencies.push_back(storedAs(precision, f));
    if (i > 0 && frequencies[i] == frequencies[i - 1])
      return Failure{std::string("the sweep's steps are too fine: neighbouring frequencies are "
                                 "equal in ") +
                     (single ? "single" : "double") + " precision"};
  }
  return frequencies;
}

Sweep runSweep(const StubEngine& engine, const std::vector<double>& frequencies, int jobs) {
  Sweep sweep;
  sweep.model = engine.modelName();
  sweep.precision = engine.precision();
  sweep.lossy = engine.model().lossy();
  // Each row lands in its own place: the table is the same whatever thread computed which row.
  sweep.rows.resize(frequencies.size());
  parallelFor(frequencies.size(), jobs, [&](std::size_t i) {
    SweepRow& row = sweep.rows[i];
    row.f_MHz = frequencies[i];
    Outcome<EndOneView> view = engine.at(frequencies[i]);
    if (view)
      row.view = *view;
    else
      row.failure = view.reason();
  });
  return sweep;
}

std::vector<SweepRow> goodRowsByFrequency(const std::vector<SweepRow>& rows) {
  std::vector<SweepRow> good;
  for (const SweepRow& row : rows)
    if (row.ok()) good.push_back(row);
  std::stable_sort(good.begin(), good.end(),
                   [](const SweepRow& a, const SweepRow& b) { return a.f_MHz < b.f_MHz; });
  return good;
}

}  // namespace strav
