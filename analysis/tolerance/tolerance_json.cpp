/*
 * Writes a finished study in two forms: a JSON object for programs and short text lines for the
 * picture. Both read the study for what was asked and the report for what came out, so the two
 * must belong to the same run; shares, for instance, are matched to tolerances by index alone.
 * Parts of the report that are absent become null in the JSON and are left out of the caption.
 */
#include "analysis/tolerance/tolerance_json.h"

#include "analysis/batch_json.h"
#include "analysis/json_writer.h"
#include "analysis/svg_writer.h"

namespace strav {
namespace {

/// The key of a tolerance: the input's own with its unit ("w1_mm", "Er", "C2_pF", "f_MHz").
std::string toleranceKey(const InputTolerance& tolerance) {
  const std::string unit = toleranceUnit(tolerance.name);
  if (unit.empty()) return tolerance.name;
  // The 2 belongs to the termination's key, so C in pF becomes "C2_pF", while w1 in mm takes the
  // plain form "w1_mm".
  if (tolerance.input == ToleranceInput::termination) return tolerance.name + "2_" + unit;
  return tolerance.name + "_" + unit;
}

std::string pair(double a, double b) {
  return "[" + jsonReal(a) + ", " + jsonReal(b) + "]";
}

}  // namespace

// Builds the study's members as an object of their own, then drops its opening brace and puts the
// stub's members in front. That needs stubInputMembers to return bare members without braces.
// Nested objects and arrays are rendered first and handed to add as finished JSON text.
std::string toleranceJson(const StubEngine& nominal, const ToleranceStudy& study,
                          const ToleranceReport& report) {
  JsonObject tolerances;
  for (const InputTolerance& tolerance : study.tolerances)
    tolerances.real(toleranceKey(tolerance).c_str(), tolerance.absolute, nominal.precision());
  JsonObject json;
  json.add("tolerance", tolerances.finish());
  json.text("distribution", distributionName(study.distribution));
  json.add("seed", std::to_string(study.seed));
  json.add("window", study.window ? pair(study.window->low, study.window->high) : "null");
  // Three outcomes stay distinct: no key when no surrogate was asked for, null when one was asked
  // for but not used, and an object otherwise. Null also covers a study too small to need it: a
  // surrogateFit of 100 adds 50 checks, so 150 samples are all computed on the model.
  if (study.surrogateFit > 0) {
    if (report.surrogate) {
      JsonObject surrogate;
      surrogate.integer("fitted", static_cast<long long>(report.surrogate->fitted));
      surrogate.integer("checked", static_cast<long long>(report.surrogate->checked));
      surrogate.real("rms_error", report.surrogate->rmsError);
      surrogate.real("max_error", report.surrogate->maxError);
      json.add("surrogate", surrogate.finish());
    } else {
      json.add("surrogate", "null");
    }
  }
  json.integer("samples", static_cast<long long>(report.samples));
  json.integer("failed", static_cast<long long>(report.failed));
  json.text("result", studyResultInfo(study.result).key);
  // The summary is absent when no sample gave a result; the three keys are still written so that a
  // reader finds the same members.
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
  // The value is a fraction of the samples drawn, failed ones included: 90 passing out of 100
  // gives 0.9 even if 5 of the others failed.
  if (report.yield) {
    JsonObject yield;
    yield.real("value", report.yield->value);
    yield.add("ci95", pair(report.yield->ci95.low, report.yield->ci95.high));
    json.add("yield", yield.finish());
  } else {
    json.add("yield", "null");
  }
  // Keys here are the bare names, unlike the keys with units under "tolerance". Without shares,
  // each name is still listed with null.
  JsonObject shares;
  for (std::size_t i = 0; i < study.tolerances.size(); ++i)
    shares.add(study.tolerances[i].name.c_str(),
               report.shares ? jsonReal((*report.shares)[i]) : std::string("null"));
  json.add("sensitivity", shares.finish());
  // The stub's members first, then the study's: one object.
  return "{" + stubInputMembers(nominal) + ", " + json.finish().substr(1);
}

// Returns three lines: the run, the tolerances and the figures.
std::vector<std::string> toleranceCaption(const std::string& model, const ToleranceStudy& study,
                                          const ToleranceReport& report) {
  std::string tolerances;
  for (const InputTolerance& tolerance : study.tolerances) {
    const std::string unit = toleranceUnit(tolerance.name);
    tolerances += (tolerances.empty() ? "" : ", ") + tolerance.name + " \u00b1" +
                  labelNumber(tolerance.absolute) + (unit.empty() ? "" : " " + unit);
  }
  std::vector<std::string> lines;
  lines.push_back("model " + model + ", n = " + std::to_string(study.nominal.n) + "; " +
                  std::to_string(report.samples) + " samples, seed " + std::to_string(study.seed) +
                  ", " + distributionName(study.distribution) +
                  (study.distribution == Distribution::normal ? " (tolerance = 3 sigma)"
                                                              : " over \u00b1 the tolerance") +
                  (report.surrogate ? "; a quadratic surrogate fitted to " +
                                          std::to_string(report.surrogate->fitted) +
                                          ", rms error " + labelNumber(report.surrogate->rmsError)
                                    : std::string()));
  lines.push_back("tolerances: " + tolerances);
  std::string figures;
  if (report.summary)
    figures = "mean " + labelNumber(report.summary->mean) + ", sigma " +
              labelNumber(report.summary->sigma);
  // A yield exists only when the study has a window, which is why the window is read here without
  // a test of its own. The fractions are multiplied by 100 to be shown as percentages.
  if (report.yield)
    figures += (figures.empty() ? "" : "; ") + std::string("yield ") +
               labelNumber(100 * report.yield->value) +
               " % (95 %: " + labelNumber(100 * report.yield->ci95.low) + " to " +
               labelNumber(100 * report.yield->ci95.high) + " %) inside " +
               labelNumber(study.window->low) + " to " + labelNumber(study.window->high);
  // The failure count is written even when it is zero, so this line is never empty; with neither
  // summary nor yield it reads just "12 failed".
  figures += (figures.empty() ? "" : "; ") + std::to_string(report.failed) + " failed";
  lines.push_back(figures);
  return lines;
}

// Only the first underscore is replaced, taking "fres_MHz" to "fres / MHz". A key without one,
// such as "Q", has no unit and passes through unchanged.
std::string resultAxisLabel(StudyResult result) {
  std::string label = studyResultInfo(result).key;
  if (const std::size_t unit = label.find('_'); unit != std::string::npos)
    label.replace(unit, 1, " / ");
  return label;
}

}  // namespace strav
