#pragma once
// A Monte Carlo study of a stub under tolerances: each sample moves the inputs that have a
// tolerance at random, asks the model's engine for the result, and the study reports the
// result's spread, the yield inside a window and how much each input explains of the spread.
//
// The samples run on the thread pool; sample i draws its numbers from a stream made from the
// seed and i alone and writes only its own slot, and every sum runs in the samples' order
// afterwards, so the report is the same, bit for bit, for any number of threads.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/stub_engine.h"
#include "analysis/tolerance/sample_statistics.h"
#include "analysis/tolerance/tolerance_text.h"

namespace strav {

/// How a tolerance spreads an input: normal with the tolerance as 3 sigma, or uniform over
/// +- the tolerance.
enum class Distribution { normal, uniform };

/// "normal" or "uniform", or nothing.
std::optional<Distribution> distributionNamed(std::string_view name);
const char* distributionName(Distribution distribution);

/// The sigma of an input spread by `distribution` with `tolerance`.
double toleranceSigma(Distribution distribution, double tolerance);

/// The value of an input of `nominal` and `tolerance` for the uniform number u in (0, 1).
double sampledValue(Distribution distribution, double nominal, double tolerance, double u);

/// A result a study can judge: what end 1 sees at f, or the series resonance.
enum class StudyResult { X1, R1, C1, L1, fres, Q };

struct StudyResultInfo {
  StudyResult result;
  const char* name;  ///< as --spec takes it: "X1", "fres"
  const char* key;   ///< the output's name: "X1_ohm", "fres_MHz"
  bool resonance;    ///< given by the resonance search, not by the pass at f
  bool lossOnly;     ///< only a lossy model gives it (R1, Q)
};

/// Every result, in a fixed order.
const std::vector<StudyResultInfo>& studyResults();
const StudyResultInfo& studyResultInfo(StudyResult result);
/// The result of a name ("X1" or "X1_ohm", "fres" or "fres_MHz", ...), or nothing.
std::optional<StudyResult> studyResultNamed(std::string_view name);

/// The specification window on the result: low <= result <= high.
struct SpecWindow {
  double low = 0;
  double high = 0;
};

struct ToleranceStudy {
  StubSpec nominal;
  std::vector<InputTolerance> tolerances;
  Distribution distribution = Distribution::normal;
  std::size_t samples = 10000;
  std::uint64_t seed = 1;
  StudyResult result = StudyResult::X1;
  std::optional<SpecWindow> window;
  int jobs = 0;  ///< threads; 0: every core available
  /// 0: every sample computed on the model. Else the first `surrogateFit` samples are computed
  /// and fit a quadratic response surface in the inputs, the next surrogateFit / 2 are computed
  /// to measure its error, and the rest are computed on the surface.
  std::size_t surrogateFit = 0;
};

/// How well the response surface stood in for the model.
struct SurrogateCheck {
  std::size_t fitted = 0;   ///< samples of the model it was fitted to
  std::size_t checked = 0;  ///< other samples of the model it was compared with
  double rmsError = 0;      ///< the root mean square of surface - model over those
  double maxError = 0;      ///< the largest |surface - model| over those
};

struct YieldEstimate {
  std::size_t passed = 0;
  double value = 0;  ///< passed / samples: a failed sample counts as outside the window
  Interval ci95;     ///< Wilson's score interval at 95 %
};

struct ToleranceReport {
  std::size_t samples = 0;
  std::size_t failed = 0;  ///< samples that gave no result
  /// Why the failed samples gave none, with how many gave each reason.
  std::map<std::string, std::size_t> failures;
  /// The results of the samples that gave one, in the samples' order.
  std::vector<double> values;
  std::optional<ResultSummary> summary;  ///< nothing when no sample gave a result
  std::optional<YieldEstimate> yield;    ///< with a window
  /// The first-order share of each tolerance (in the study's order) in the result's variance;
  /// nothing when the samples cannot tell (see varianceShares).
  std::optional<std::vector<double>> shares;
  /// With surrogateFit: the surface's check; nothing when the fit could not be made (too few
  /// samples that gave a result), every sample then computed on the model.
  std::optional<SurrogateCheck> surrogate;
};

/// The study on `model`. The nominal stub's inputs lie inside the model's ranges; a sample that
/// leaves them, or whose engine gives no result, is counted as failed and outside the window.
ToleranceReport runToleranceStudy(const LineModelEntry& model, const ToleranceStudy& study);

/// The result of one stub, or why there is none: the engine's reason, a resonance search that
/// did not converge, a result the model does not give, a value that is not finite.
Outcome<double> studyResultOf(const StubEngine& engine, StudyResult result);

}  // namespace strav
