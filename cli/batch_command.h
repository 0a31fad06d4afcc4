#pragma once
// The options of `strav calc` that go beyond one pass: the frequency sweep with its CSV or JSON
// rows, its Touchstone file and its SVG plot, and the solve for the length. `strav calc` takes
// them out of its arguments first, builds its state from the rest, and hands both here.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/solve_length.h"
#include "analysis/stub_engine.h"
#include "analysis/sweep.h"
#include "analysis/touchstone.h"

namespace strav {

struct BatchOptions {
  std::optional<std::string> sweep;  ///< "F1:F2:N" as typed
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

/// A mistake in these options: the message for the user (exit status 2).
class BatchUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Removes the sweep and solve options (--jobs also serves the tolerance study: `tolerance`) (and their values) from `args`, leaving the others in
/// their order. `--json` is taken only when `--sweep` is there too (without a sweep it is left to
/// the rest of the command). Throws BatchUsageError.
BatchOptions takeBatchOptions(std::vector<std::string>& args, bool tolerance = false);

/// Runs the sweep or the solve on `engine` (the stub the other options built, on the model
/// --model chose) and writes its results; `resonance` says whether --resonance was given.
/// Returns the exit status: 0 done, 1 no result (no length found, a file not written), 2 a usage
/// mistake.
int runBatch(const BatchOptions& options, const StubEngine& engine, bool resonance);

/// A command line that cannot be run: one line on standard error that says why and where the
/// options are told. Returns the exit status, 2.
int calcUsageError(const std::string& reason);

/// The member that opens every JSON object `strav calc` prints: "version": "x.y.z".
std::string versionMember();

/// The help text of these options, for `strav calc --help`.
extern const char* const kBatchHelp;

}  // namespace strav
