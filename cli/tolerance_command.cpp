#include "cli/tolerance_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "analysis/json_writer.h"
#include "analysis/tolerance/response_surface.h"
#include "analysis/tolerance/tolerance_histogram.h"
#include "analysis/tolerance/tolerance_json.h"
#include "base/number_text.h"
#include "cli/option_table.h"
#include "cli/output_file.h"

namespace strav {

namespace {

[[noreturn]] void refuse(const std::string& reason) {
  throw UsageError(reason);
}

/// A number of the program's syntax, or nothing.
std::optional<double> numberIn(const std::string& text) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) return std::nullopt;
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

/// "NAME=LOW:HIGH" read.
void readSpec(const std::string& text, ToleranceRequest& request) {
  const std::size_t equals = text.find('=');
  const std::size_t colon = text.find(':', equals == std::string::npos ? 0 : equals);
  if (equals == std::string::npos || colon == std::string::npos)
    refuse("--spec: \"" + text + "\" is not NAME=LOW:HIGH");
  const std::string name = text.substr(0, equals);
  request.specResult = studyResultNamed(name);
  if (!request.specResult)
    refuse("--spec: unknown result \"" + name + "\" (X1, C1, L1, R1, fres or Q)");
  const std::optional<double> low = numberIn(text.substr(equals + 1, colon - equals - 1));
  const std::optional<double> high = numberIn(text.substr(colon + 1));
  if (!low || !high) refuse("--spec: \"" + text + "\": LOW and HIGH must be finite numbers");
  if (!(*low < *high))
    refuse("--spec: the window " + realText(*low) + ":" + realText(*high) +
           " is empty (LOW must lie below HIGH)");
  request.window = SpecWindow{*low, *high};
}

/// Why the failed samples gave no result, on standard error: how many, and each reason.
void reportFailures(const ToleranceReport& report) {
  if (report.failed == 0) return;
  std::string reasons;
  for (const auto& [reason, count] : report.failures)
    reasons += (reasons.empty() ? "" : "; ") + std::to_string(count) + " " + reason;
  std::fprintf(stderr,
               "strav calc: %zu of %zu samples gave no result (counted outside the window): %s\n",
               report.failed, report.samples, reasons.c_str());
}

/// The study on the stub: its tolerances resolved, its result checked against the mode and the
/// model. Throws ToleranceUsageError.
ToleranceStudy studyOf(const ToleranceRequest& request, const StubSpec& nominal,
                       const LineModelEntry& model, bool resonance, int jobs) {
  ToleranceStudy study;
  study.nominal = nominal;
  study.distribution = request.distribution;
  study.samples = request.samples;
  study.seed = request.seed;
  study.window = request.window;
  study.jobs = jobs;
  study.surrogateFit = request.surrogateFit;
  study.result = resonance ? StudyResult::fres : StudyResult::X1;
  const Outcome<std::vector<InputTolerance>> tolerances = resolveTolerances(request.items, nominal);
  if (!tolerances) refuse("--tolerance: " + tolerances.reason());
  study.tolerances = *tolerances;
  if (request.specResult) {
    const StudyResultInfo& info = studyResultInfo(*request.specResult);
    const std::string spec = std::string("--spec ") + info.name;
    if (info.resonance && !resonance)
      refuse(spec + ": a result of the resonance search, which needs --resonance");
    if (!info.resonance && resonance) refuse(spec + ": with --resonance the result is fres or Q");
    if (info.lossOnly && !model.lossy())
      refuse(spec + ": the model " + model.name() + " computes no loss");
    study.result = *request.specResult;
  }
  return study;
}

}  // namespace

std::optional<ToleranceRequest> toleranceRequestFrom(const ParsedOptions& options) {
  const OptionId study[] = {OptionId::tolerance, OptionId::distribution, OptionId::samples,
                            OptionId::seed,      OptionId::spec,         OptionId::histogram,
                            OptionId::surrogate};
  const GivenOption* first = nullptr;  // the first of the study's options given
  for (const GivenOption& given : options.given())
    for (const OptionId id : study)
      if (!first && given.row->id == id) first = &given;
  if (!first) return std::nullopt;
  const std::optional<std::string> tolerance = options.text(OptionId::tolerance);
  if (!tolerance) refuse(std::string(first->row->name) + " needs --tolerance");

  ToleranceRequest request;
  const Outcome<std::vector<ToleranceItem>> items = parseToleranceText(*tolerance);
  if (!items) refuse("--tolerance: " + items.reason());
  request.items = *items;
  if (const std::optional<std::string> distribution = options.text(OptionId::distribution)) {
    const std::optional<Distribution> kind = distributionNamed(*distribution);
    if (!kind) refuse("--distribution: \"" + *distribution + "\" is not normal or uniform");
    request.distribution = *kind;
  }
  request.samples = static_cast<std::size_t>(options.real(OptionId::samples, 10000));
  request.seed = static_cast<std::uint64_t>(options.real(OptionId::seed, 1));
  if (const std::optional<std::string> spec = options.text(OptionId::spec)) readSpec(*spec, request);
  request.surrogateFit = static_cast<std::size_t>(options.real(OptionId::surrogate, 0));
  request.histogramPath = options.text(OptionId::histogram);
  if (request.histogramPath)
    if (const std::string mistake = outputPathsMistake({{"--histogram", *request.histogramPath}});
        !mistake.empty())
      throw UsageError(mistake);
  return request;
}

int runToleranceCommand(const ToleranceRequest& request, const StubSpec& nominal,
                        const LineModelEntry& model, bool resonance, int jobs) {
  ToleranceStudy study;
  try {
    study = studyOf(request, nominal, model, resonance, jobs);
  } catch (const UsageError& bad) {
    return reportUsageError(commandName(CommandId::calc), bad);
  }
  const ToleranceReport report = runToleranceStudy(model, study);
  const std::unique_ptr<StubEngine> engine = model.engine(nominal);
  std::printf("%s\n", toleranceJson(*engine, study, report).c_str());
  reportFailures(report);
  if (study.surrogateFit > 0 && !report.surrogate)
    std::fprintf(stderr,
                 "strav calc: --surrogate %zu: too few samples gave a result to fit the %zu "
                 "terms of the quadratic; every sample was computed on the model\n",
                 study.surrogateFit, ResponseSurface::termCount(study.tolerances.size()));
  if (request.histogramPath) {
    HistogramOptions options;
    options.resultLabel = resultAxisLabel(study.result);
    options.window = study.window;
    options.caption = toleranceCaption(model.name(), study, report);
    if (!writeOutputFile(*request.histogramPath, toleranceHistogramSvg(report.values, options),
                         "strav calc"))
      return 1;
  }
  return 0;
}

}  // namespace strav
