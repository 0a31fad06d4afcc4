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
#include "cli/batch_command.h"
#include "cli/option_text.h"
#include "cli/output_file.h"

namespace strav {

const char* const kToleranceHelp =
    "the yield under tolerances (a Monte Carlo study of the stub):\n"
    "  --tolerance LIST     the tolerance of each input that varies, NAME=AMOUNT separated by\n"
    "                       commas: Er, h (mm), t (um), w1, w2, l (mm), f (MHz) and the\n"
    "                       termination's C (pF), L (nH) or X (ohm); AMOUNT absolute in that\n"
    "                       unit or relative with %: "
    "\"w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1\"\n"
    "                       (with --n 1, w1 and w2 both name the one width). Prints the study\n"
    "                       as one JSON object\n"
    "  --distribution KIND  normal (the default) with the tolerance as 3 sigma, or uniform over\n"
    "                       +- the tolerance\n"
    "  --samples N          the number of samples (default 10000)\n"
    "  --seed S             the seed of the random numbers (default 1): the same samples in\n"
    "                       every build and on any number of threads (--jobs)\n"
    "  --spec NAME=LOW:HIGH the window the result must lie in, both ends included: X1, C1, L1\n"
    "                       (R1 on a lossy model) in reactance mode, fres (Q) with --resonance;\n"
    "                       without it the result is X1, or fres with --resonance, and the\n"
    "                       yield is null\n"
    "  --histogram FILE     also write the histogram of the results with the window, SVG\n"
    "  --surrogate N        for a slow model (field: every substrate is a new solve): the first\n"
    "                       N samples are computed and fit a quadratic in the inputs, the next\n"
    "                       N/2 are computed to measure its error (\"surrogate\": rms and\n"
    "                       largest), the rest are computed on it\n"
    "  the study prints \"samples\", \"failed\", \"result\", \"mean\", \"sigma\" (N - 1), "
    "\"percentiles\"\n"
    "  (1, 5, 50, 95, 99: order statistics interpolated at rank (N - 1) P / 100), \"yield\" (the\n"
    "  share of all samples inside the window, Wilson's 95 % interval) and \"sensitivity\" (each\n"
    "  input's share of the variance to first order: the slope of a least-squares fit of the\n"
    "  result on the sampled inputs times the input's sigma, squared, normalised). A sample\n"
    "  outside the model's ranges or whose computation fails counts in \"failed\" and outside\n"
    "  the window; standard error says why.\n";

namespace {

[[noreturn]] void refuse(const std::string& reason) {
  throw ToleranceUsageError(reason);
}

/// A number of the program's syntax, or nothing.
std::optional<double> numberIn(const std::string& text) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) return std::nullopt;
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

/// A whole number from `low` to `high`, or the usage error of `option`.
double wholeIn(const std::string& option, const std::string& text, double low, double high) {
  const std::optional<double> value = numberIn(text);
  if (!value || *value != std::floor(*value) || *value < low || *value > high)
    refuse(option + " must be a whole number from " + realText(low) + " to " + realText(high) +
           ": \"" + text + "\"");
  return *value;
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

std::optional<ToleranceRequest> takeToleranceOptions(std::vector<std::string>& args) {
  std::optional<std::string> tolerance, distribution, samples, seed, spec, histogram, surrogate;
  const std::pair<const char*, std::optional<std::string>*> options[] = {
      {"--tolerance", &tolerance}, {"--distribution", &distribution},
      {"--samples", &samples},     {"--seed", &seed},
      {"--spec", &spec},           {"--histogram", &histogram},
      {"--surrogate", &surrogate}};
  std::vector<std::string> rest;
  const char* first = nullptr;  // the first of the study's options given
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionArgument split = splitOption(args[i]);
    std::optional<std::string>* slot = nullptr;
    for (const auto& [name, target] : options)
      if (split.name == name) {
        slot = target;
        if (!first) first = name;
      }
    if (!slot) {
      rest.push_back(args[i]);
      continue;
    }
    if (split.attached) {
      *slot = *split.attached;
    } else {
      if (i + 1 == args.size()) refuse(split.name + " needs a value");
      *slot = args[++i];
    }
  }
  if (!first) return std::nullopt;
  if (!tolerance) refuse(std::string(first) + " needs --tolerance");
  args = std::move(rest);

  ToleranceRequest request;
  const Outcome<std::vector<ToleranceItem>> items = parseToleranceText(*tolerance);
  if (!items) refuse("--tolerance: " + items.reason());
  request.items = *items;
  if (distribution) {
    const std::optional<Distribution> kind = distributionNamed(*distribution);
    if (!kind) refuse("--distribution: \"" + *distribution + "\" is not normal or uniform");
    request.distribution = *kind;
  }
  if (samples) request.samples = static_cast<std::size_t>(wholeIn("--samples", *samples, 1, 1e7));
  if (seed) request.seed = static_cast<std::uint64_t>(wholeIn("--seed", *seed, 0, 0x1p53));
  if (spec) readSpec(*spec, request);
  if (surrogate)
    request.surrogateFit = static_cast<std::size_t>(wholeIn("--surrogate", *surrogate, 1, 1e7));
  request.histogramPath = histogram;
  return request;
}

int runToleranceCommand(const ToleranceRequest& request, const StubSpec& nominal,
                        const LineModelEntry& model, bool resonance, int jobs) {
  ToleranceStudy study;
  try {
    study = studyOf(request, nominal, model, resonance, jobs);
  } catch (const ToleranceUsageError& bad) {
    return calcUsageError(bad.what());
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
