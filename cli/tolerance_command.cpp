#include "cli/tolerance_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/real_text.h"
#include "analysis/svg_writer.h"
#include "analysis/tolerance/tolerance_histogram.h"
#include "base/number_text.h"
#include "base/version.h"
#include "cli/batch_command.h"
#include "cli/output_file.h"

namespace strav {

const char* const kToleranceHelp =
    "The yield under tolerances (a Monte Carlo study of the stub):\n"
    "  --tolerance LIST   the tolerance of each input that varies, NAME=AMOUNT separated by\n"
    "                     commas: Er, h (mm), t (um), w1, w2, l (mm), f (MHz) and the\n"
    "                     termination's C (pF), L (nH) or X (ohm); AMOUNT absolute in that unit\n"
    "                     or relative with %: \"w1=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1\"\n"
    "  --distribution normal|uniform   normal (the default) with the tolerance as 3 sigma;\n"
    "                     uniform over +- the tolerance\n"
    "  --samples N        the number of samples (10000)\n"
    "  --seed S           the seed of the random numbers (1); the same seed gives the same\n"
    "                     samples in every build and on any number of threads\n"
    "  --spec NAME=LOW:HIGH   the window the result must lie in (both ends included): X1,\n"
    "                     C1, L1 (R1 on a lossy model) in reactance mode, fres (Q) with\n"
    "                     --resonance; without it the result is X1, or fres with --resonance\n"
    "  --histogram FILE   also draw the results' histogram with the window as SVG\n"
    "Prints {\"version\", \"model\", the stub, \"tolerance\", \"distribution\", \"seed\", \"window\",\n"
    "\"samples\", \"failed\", \"result\", \"mean\", \"sigma\", \"percentiles\" (1, 5, 50, 95, 99:\n"
    "the order statistics interpolated at rank (N - 1) P / 100), \"yield\" (the share of all\n"
    "samples inside the window with Wilson's 95 % interval), \"sensitivity\" (each input's\n"
    "share of the variance to first order: the slope of a least-squares fit of the result on\n"
    "the sampled inputs times the input's sigma, squared, normalised)}. A sample outside the\n"
    "model's ranges or whose pass fails counts as outside the window and in \"failed\";\n"
    "standard error says why. The samples run on --jobs threads.\n";

namespace {

[[noreturn]] void refuse(const std::string& reason) { throw ToleranceUsageError(reason); }

/// A number of the program's syntax, or nothing.
std::optional<double> numberIn(const std::string& text) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) return std::nullopt;
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

/// A whole number in [low, high], or the usage error of `option`.
std::uint64_t wholeIn(const std::string& option, const std::string& text, double low,
                      double high) {
  const std::optional<double> value = numberIn(text);
  if (!value || *value != std::floor(*value) || *value < low || *value > high) {
    char bounds[80];
    std::snprintf(bounds, sizeof bounds, "a whole number from %.0f to %.0f", low, high);
    refuse(option + ": \"" + text + "\" is not " + bounds);
  }
  return static_cast<std::uint64_t>(*value);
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
  if (!low || !high) refuse("--spec: \"" + text + "\": LOW and HIGH must be numbers");
  if (!(*low < *high))
    refuse("--spec: the window " + realText(*low) + ":" + realText(*high) +
           " is empty (LOW must lie below HIGH)");
  request.window = SpecWindow{*low, *high};
}

/// The stub's inputs as members of the JSON object, in the batch outputs' names.
void addStub(JsonObject& json, const StubSpec& stub, bool singles) {
  auto real = [&](const char* name, double value) {
    if (singles)
      json.real(name, static_cast<float>(value));
    else
      json.real(name, value);
  };
  real("Er", stub.substrate.Er);
  real("h_mm", stub.substrate.h_mm);
  real("t_um", stub.substrate.t_um);
  real("w1_mm", stub.w1_mm);
  real("w2_mm", stub.w2_mm);
  json.integer("n", stub.n);
  real("l_mm", stub.l_mm);
  real("f_MHz", stub.f_MHz);
  json.add("fringing", stub.fringing ? "true" : "false");
  switch (stub.end.kind) {
    case EndKind::shorted: json.text("end", "short"); break;
    case EndKind::capacitance: real("C2_pF", stub.end.value); break;
    case EndKind::inductance: real("L2_nH", stub.end.value); break;
    case EndKind::reactance: real("X2_ohm", stub.end.value); break;
  }
}

/// The key of a tolerance in the output: the input's own name with its unit.
std::string toleranceKey(const InputTolerance& tolerance) {
  const std::string unit = toleranceUnit(tolerance.name);
  if (unit.empty()) return tolerance.name;
  if (tolerance.input == ToleranceInput::termination) return tolerance.name + "2_" + unit;
  if (unit == "MHz") return tolerance.name + "_MHz";
  return tolerance.name + "_" + unit;
}

std::string jsonList(std::initializer_list<double> values) {
  std::string out = "[";
  for (const double v : values) out += (out.size() > 1 ? ", " : "") + jsonReal(v);
  return out + "]";
}

/// Why the failed samples gave no result, on standard error: how many, and each reason.
void reportFailures(const ToleranceReport& report) {
  if (report.failed == 0) return;
  std::string reasons;
  for (const auto& [reason, count] : report.failures)
    reasons += (reasons.empty() ? "" : "; ") + std::to_string(count) + " " + reason;
  std::fprintf(stderr, "strav calc: %zu of %zu samples gave no result (counted outside the window): %s\n",
               report.failed, report.samples, reasons.c_str());
}

/// The lines below the histogram: the stub's study in words and its figures.
std::vector<std::string> histogramCaption(const ToleranceReport& report,
                                          const ToleranceStudy& study, const std::string& model) {
  std::string tolerances;
  for (const InputTolerance& tolerance : study.tolerances) {
    const std::string unit = toleranceUnit(tolerance.name);
    tolerances += (tolerances.empty() ? "" : ", ") + tolerance.name + " \u00b1" +
                  labelNumber(tolerance.absolute) + (unit.empty() ? "" : " " + unit);
  }
  std::vector<std::string> lines;
  lines.push_back("model " + model + ", n = " + std::to_string(study.nominal.n) + "; " +
                  std::to_string(report.samples) + " samples, seed " +
                  std::to_string(study.seed) + ", " + distributionName(study.distribution) +
                  (study.distribution == Distribution::normal ? " (tolerance = 3 sigma)"
                                                              : " over \u00b1 the tolerance") +
                  ": " + tolerances);
  std::string figures;
  if (report.summary)
    figures = "mean " + labelNumber(report.summary->mean) + ", sigma " +
              labelNumber(report.summary->sigma);
  if (report.yield)
    figures += (figures.empty() ? "" : "; ") + std::string("yield ") +
               labelNumber(100 * report.yield->value) + " % (95 %: " +
               labelNumber(100 * report.yield->ci95.low) + " to " +
               labelNumber(100 * report.yield->ci95.high) + " %) inside " +
               labelNumber(study.window->low) + " to " + labelNumber(study.window->high);
  figures += (figures.empty() ? "" : "; ") + std::to_string(report.failed) + " failed";
  lines.push_back(figures);
  return lines;
}

}  // namespace

ToleranceRequest toleranceRequestFrom(const ToleranceOptionTexts& texts) {
  ToleranceRequest request;
  if (!texts.tolerance) refuse("the tolerance study needs --tolerance");
  const Outcome<std::vector<ToleranceItem>> items = parseToleranceText(*texts.tolerance);
  if (!items) refuse("--tolerance: " + items.reason());
  request.items = *items;
  if (texts.distribution) {
    const std::optional<Distribution> distribution = distributionNamed(*texts.distribution);
    if (!distribution)
      refuse("--distribution: \"" + *texts.distribution + "\" is not normal or uniform");
    request.distribution = *distribution;
  }
  if (texts.samples) request.samples = wholeIn("--samples", *texts.samples, 1, 1e7);
  if (texts.seed) request.seed = wholeIn("--seed", *texts.seed, 0, 9007199254740992.0);
  if (texts.spec) readSpec(*texts.spec, request);
  request.histogramPath = texts.histogram;
  return request;
}

int runToleranceCommand(const ToleranceRequest& request, const StubSpec& nominal,
                        const LineModelEntry& model, bool resonance, int jobs) {
  ToleranceStudy study;
  study.nominal = nominal;
  study.distribution = request.distribution;
  study.samples = request.samples;
  study.seed = request.seed;
  study.window = request.window;
  study.jobs = jobs;
  study.result = resonance ? StudyResult::fres : StudyResult::X1;
  try {
    const Outcome<std::vector<InputTolerance>> tolerances =
        resolveTolerances(request.items, nominal);
    if (!tolerances) refuse("--tolerance: " + tolerances.reason());
    study.tolerances = *tolerances;
    if (request.specResult) {
      const StudyResultInfo& info = studyResultInfo(*request.specResult);
      if (info.resonance && !resonance)
        refuse(std::string("--spec ") + info.name + ": the resonance's results need --resonance");
      if (!info.resonance && resonance)
        refuse(std::string("--spec ") + info.name +
               ": with --resonance the result is fres or Q");
      if (info.lossOnly && !model.lossy())
        refuse(std::string("--spec ") + info.name + ": the model " + model.name() +
               " computes no loss");
      study.result = *request.specResult;
    }
  } catch (const ToleranceUsageError& bad) {
    return calcUsageError(bad.what());
  }

  const ToleranceReport report = runToleranceStudy(model, study);
  const StudyResultInfo& result = studyResultInfo(study.result);
  const bool singles = model.engine(nominal)->precision() == Precision::single;

  JsonObject json;
  json.text("version", kStravVersion);
  json.text("model", model.name());
  addStub(json, nominal, singles);
  JsonObject tolerances;
  for (const InputTolerance& tolerance : study.tolerances)
    tolerances.real(toleranceKey(tolerance).c_str(), tolerance.absolute);
  json.add("tolerance", tolerances.finish());
  json.text("distribution", distributionName(study.distribution));
  json.add("seed", std::to_string(study.seed));
  json.add("window", study.window ? jsonList({study.window->low, study.window->high}) : "null");
  json.integer("samples", static_cast<long long>(report.samples));
  json.integer("failed", static_cast<long long>(report.failed));
  json.text("result", result.key);
  if (report.summary) {
    json.real("mean", report.summary->mean);
    json.real("sigma", report.summary->sigma);
    JsonObject percentiles;
    for (std::size_t i = 0; i < kReportedPercentiles.size(); ++i)
      percentiles.real(realText(kReportedPercentiles[i]).c_str(), report.summary->percentiles[i]);
    json.add("percentiles", percentiles.finish());
  } else {
    json.add("mean", "null");
    json.add("sigma", "null");
    json.add("percentiles", "null");
  }
  if (report.yield) {
    JsonObject yield;
    yield.real("value", report.yield->value);
    yield.add("ci95", jsonList({report.yield->ci95.low, report.yield->ci95.high}));
    json.add("yield", yield.finish());
  } else {
    json.add("yield", "null");
  }
  JsonObject shares;
  for (std::size_t i = 0; i < study.tolerances.size(); ++i)
    shares.add(study.tolerances[i].name.c_str(),
               report.shares ? jsonReal((*report.shares)[i]) : std::string("null"));
  json.add("sensitivity", shares.finish());
  std::printf("%s\n", json.finish().c_str());
  reportFailures(report);

  if (request.histogramPath) {
    HistogramOptions options;
    options.resultLabel = result.key;
    options.window = study.window;
    options.caption = histogramCaption(report, study, model.name());
    if (!writeOutputFile(*request.histogramPath, toleranceHistogramSvg(report.values, options),
                         "strav calc"))
      return 1;
  }
  return 0;
}

}  // namespace strav
