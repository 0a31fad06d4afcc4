#pragma once
// A tolerance study as one JSON object of the batch vocabulary (docs/vocabulary.md), and the
// lines that name it below its histogram.

#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "analysis/tolerance/tolerance_study.h"

namespace strav {

/// {"version", "model", the nominal stub's inputs (as `nominal` computes them), "tolerance" (each
/// input's, absolute, under its key with unit), "distribution", "seed", "window", "surrogate"
/// (with surrogateFit only), "samples", "failed", "result", "mean", "sigma", "percentiles",
/// "yield" {"value", "ci95"}, "sensitivity" (each tolerance's share under the name it was given)}.
/// What a study cannot tell (no result, no window, shares the samples cannot give) is null.
std::string toleranceJson(const StubEngine& nominal, const ToleranceStudy& study,
                          const ToleranceReport& report);

/// The lines below the histogram: the model, the samples, the distribution and the tolerances,
/// then the figures.
std::vector<std::string> toleranceCaption(const std::string& model, const ToleranceStudy& study,
                                          const ToleranceReport& report);

/// The result's name as an axis writes it: "fres / MHz", "X1 / ohm", "Q".
std::string resultAxisLabel(StudyResult result);

}  // namespace strav
