#pragma once
// `strav calc --tolerance ...`: the yield of the stub under tolerances, as one JSON object, and
// its histogram on request.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "analysis/tolerance/tolerance_study.h"
#include "cli/option_parser.h"

namespace strav {

/// The study's options, read.
struct ToleranceRequest {
  std::vector<ToleranceItem> items;  ///< --tolerance
  Distribution distribution = Distribution::normal;
  std::size_t samples = 10000;
  std::uint64_t seed = 1;
  std::optional<StudyResult> specResult;  ///< --spec NAME=LOW:HIGH
  std::optional<SpecWindow> window;
  std::optional<std::string> histogramPath;
  std::size_t surrogateFit = 0;  ///< --surrogate N; 0: every sample on the model
};

/// The study's options (--tolerance, --distribution, --samples, --seed, --spec, --histogram,
/// --surrogate) read; nothing when none of them is given. Throws UsageError.
std::optional<ToleranceRequest> toleranceRequestFrom(const ParsedOptions& options);

/// Runs the study of `request` on the stub `nominal` (its inputs inside the model's ranges) on
/// `model`, on `jobs` threads (0: every core), judging fres with `resonance`, else X1 (or the
/// result --spec names), and prints its JSON. Returns the exit status: 0 done, 1 the histogram
/// not written, 2 a usage mistake (the message on standard error).
int runToleranceCommand(const ToleranceRequest& request, const StubSpec& nominal,
                        const LineModelEntry& model, bool resonance, int jobs);

}  // namespace strav
