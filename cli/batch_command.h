#pragma once
// The options of `strav calc` that go beyond one pass: the frequency sweep with its CSV or JSON
// rows, its Touchstone file and its SVG plots, and the solve for the length, run on the engine
// --model chose.

#include <optional>
#include <string>
#include <utility>

#include "analysis/solve_length.h"
#include "analysis/stub_engine.h"
#include "analysis/sweep.h"
#include "analysis/touchstone.h"
#include "cli/option_parser.h"

namespace strav {

struct BatchOptions {
  std::optional<SweepGrid> sweep;  ///< --sweep F1:F2:N
  bool logarithmic = false;
  bool json = false;
  std::optional<std::string> touchstonePath;
  double z0 = kDefaultReferenceOhm;  ///< ohm
  std::optional<std::string> plotPath;
  std::optional<std::pair<double, double>> plotLimits;  ///< --ylim LOW:HIGH, ohm
  std::optional<std::string> smithPath;
  bool solveLength = false;
  std::optional<LengthTarget> target;
  int jobs = 0;  ///< threads for the sweep's rows or the solver's scan; 0: every core available

  bool any() const { return sweep || solveLength; }
};

/// The sweep and solve options; those that need another one missing, or that exclude each
/// other, are a UsageError.
BatchOptions batchOptionsFrom(const ParsedOptions& options);

/// Runs the sweep or the solve on `engine` and writes its results. Returns the exit status: 0
/// done, 1 no result (no length found, a file not written), 2 a usage mistake.
int runBatch(const BatchOptions& options, const StubEngine& engine);

}  // namespace strav
