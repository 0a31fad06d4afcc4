#include "analysis/tolerance/tolerance_study.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>

#include "analysis/parallel_for.h"
#include "analysis/tolerance/normal_quantile.h"
#include "analysis/tolerance/random_stream.h"
#include "analysis/tolerance/response_surface.h"
#include "analysis/tolerance/variance_shares.h"

namespace strav {
namespace {

/// A normal spread's tolerance is its 3 sigma.
constexpr double kSigmasInANormalTolerance = 3;

/// The slot's place in the order of the draws.
std::size_t drawIndex(ToleranceInput input) {
  for (std::size_t k = 0; k < std::size(kToleranceInputs); ++k)
    if (kToleranceInputs[k] == input) return k;
  return 0;
}

/// What one sample left: its result, or the number of the reason it has none.
struct SampleSlot {
  double value = 0;
  int failure = -1;  ///< an index into FailureReasons; -1: the sample gave its result
};

/// The reasons samples failed, each kept once; a failure is rare, so one lock will do.
class FailureReasons {
 public:
  int indexOf(const std::string& reason) {
    const std::lock_guard<std::mutex> hold(lock_);
    for (std::size_t k = 0; k < reasons_.size(); ++k)
      if (reasons_[k] == reason) return static_cast<int>(k);
    reasons_.push_back(reason);
    return static_cast<int>(reasons_.size() - 1);
  }
  const std::string& operator[](int index) const {
    return reasons_[static_cast<std::size_t>(index)];
  }

 private:
  std::mutex lock_;
  std::vector<std::string> reasons_;
};

/// A sample left for the response surface (outside the model's ranges it fails as any other).
constexpr int kOnTheSurface = -2;

/// The nominal stub with the sampled `values` of the study's tolerances.
StubSpec sampleStub(const ToleranceStudy& study, const double* values) {
  StubSpec stub = study.nominal;
  for (std::size_t j = 0; j < study.tolerances.size(); ++j)
    setInputValue(stub, study.tolerances[j].input, values[j]);
  return stub;
}

/// Fits the response surface to the computed samples below surrogateFit, checks it against those
/// from there to `computed`, and gives every sample left for it its value; its check, or nothing
/// when it cannot be fitted (`onTheModel` then computes each such sample).
template <typename OnTheModel>
std::optional<SurrogateCheck> computeOnTheSurface(const ToleranceStudy& study,
                                                  const std::vector<double>& inputs,
                                                  std::vector<SampleSlot>& slots,
                                                  std::size_t computed, OnTheModel onTheModel) {
  const std::size_t count = study.tolerances.size();
  std::vector<double> fitInputs, fitResults, centre, scale;
  for (const InputTolerance& tolerance : study.tolerances) {
    centre.push_back(inputValue(study.nominal, tolerance.input));
    const double sigma = toleranceSigma(study.distribution, tolerance.absolute);
    scale.push_back(sigma > 0 ? sigma : 1);
  }
  for (std::size_t i = 0; i < study.surrogateFit; ++i) {
    if (slots[i].failure != -1) continue;
    fitInputs.insert(fitInputs.end(), &inputs[i * count], &inputs[i * count] + count);
    fitResults.push_back(slots[i].value);
  }
  // An input without spread would leave its terms undetermined: it is held at its nominal.
  const std::optional<ResponseSurface> surface =
      ResponseSurface::fit(fitInputs, count, fitResults, centre, scale);
  std::optional<SurrogateCheck> check;
  if (surface) {
    check = SurrogateCheck{fitResults.size(), 0, 0, 0};
    double squares = 0;
    for (std::size_t i = study.surrogateFit; i < computed; ++i) {
      if (slots[i].failure != -1) continue;
      const double error = (*surface)(&inputs[i * count]) - slots[i].value;
      squares += error * error;
      check->maxError = std::max(check->maxError, std::fabs(error));
      ++check->checked;
    }
    if (check->checked > 0)
      check->rmsError = std::sqrt(squares / static_cast<double>(check->checked));
  }
  parallelFor(study.samples - computed, study.jobs, [&](std::size_t k) {
    const std::size_t i = computed + k;
    if (slots[i].failure != kOnTheSurface) return;
    if (!surface) return onTheModel(i);
    slots[i].value = (*surface)(&inputs[i * count]);
    slots[i].failure = -1;
  });
  return check;
}

}  // namespace

std::optional<Distribution> distributionNamed(std::string_view name) {
  if (name == "normal") return Distribution::normal;
  if (name == "uniform") return Distribution::uniform;
  return std::nullopt;
}

const char* distributionName(Distribution distribution) {
  return distribution == Distribution::normal ? "normal" : "uniform";
}

double toleranceSigma(Distribution distribution, double tolerance) {
  return distribution == Distribution::normal ? tolerance / kSigmasInANormalTolerance
                                              : tolerance / std::sqrt(3.0);
}

double sampledValue(Distribution distribution, double nominal, double tolerance, double u) {
  if (distribution == Distribution::normal)
    return nominal + tolerance / kSigmasInANormalTolerance * normalQuantile(u);
  return nominal + tolerance * (2 * u - 1);
}

const std::vector<StudyResultInfo>& studyResults() {
  static const std::vector<StudyResultInfo> results = {
      {StudyResult::X1, "X1", "X1_ohm", false, false},
      {StudyResult::R1, "R1", "R1_ohm", false, true},
      {StudyResult::C1, "C1", "C1_pF", false, false},
      {StudyResult::L1, "L1", "L1_nH", false, false},
      {StudyResult::fres, "fres", "fres_MHz", true, false},
      {StudyResult::Q, "Q", "Q", true, true},
  };
  return results;
}

const StudyResultInfo& studyResultInfo(StudyResult result) {
  for (const StudyResultInfo& info : studyResults())
    if (info.result == result) return info;
  return studyResults().front();
}

std::optional<StudyResult> studyResultNamed(std::string_view name) {
  for (const StudyResultInfo& info : studyResults())
    if (name == info.name || name == info.key) return info.result;
  return std::nullopt;
}

Outcome<double> studyResultOf(const StubEngine& engine, StudyResult result) {
  double value = 0;
  if (studyResultInfo(result).resonance) {
    const Outcome<SeriesResonanceView> resonance = engine.resonance();
    if (!resonance) return Failure{resonance.reason()};
    if (!resonance->converged) return Failure{"the resonance search did not converge"};
    if (result == StudyResult::Q) {
      if (!resonance->Q) return Failure{"the model gives no Q"};
      value = *resonance->Q;
    } else {
      value = resonance->fres_MHz;
    }
  } else {
    const Outcome<EndOneView> view = engine.at(engine.stub().f_MHz);
    if (!view) return Failure{view.reason()};
    switch (result) {
      case StudyResult::X1:
        value = view->X1_ohm;
        break;
      case StudyResult::R1:
        value = view->R1_ohm;
        break;
      case StudyResult::C1:
        value = view->C1_pF;
        break;
      default:
        value = view->L1_nH;
        break;
    }
  }
  if (!std::isfinite(value)) return Failure{"the result is not finite"};
  return value;
}

ToleranceReport runToleranceStudy(const LineModelEntry& model, const ToleranceStudy& study) {
  const std::size_t count = study.tolerances.size();
  // The model's ranges of the inputs that move, asked once, each with the reason a sample
  // outside it fails. No capacitor or inductor has a value below zero, whatever the model would
  // take: a sample whose C or L falls below it fails too (unless the nominal one lies there).
  std::vector<std::optional<InputRange>> ranges;
  std::vector<std::string> outsideReasons;
  for (const InputTolerance& tolerance : study.tolerances) {
    const char* name = rangeName(tolerance.input);
    const EndKind end = study.nominal.end.kind;
    if (name) {
      ranges.push_back(model.range(name));
      outsideReasons.push_back(std::string(name) + " outside the model's range");
    } else if ((end == EndKind::capacitance || end == EndKind::inductance) &&
               study.nominal.end.value >= 0) {
      ranges.push_back(InputRange{0, HUGE_VAL});
      outsideReasons.push_back(end == EndKind::capacitance ? "C2_pF below 0 (no capacitor)"
                                                           : "L2_nH below 0 (no inductor)");
    } else {
      ranges.push_back(std::nullopt);
      outsideReasons.emplace_back();
    }
  }

  // With a surrogate only the samples that fit and check it are computed on the model.
  const std::size_t checks = study.surrogateFit / 2;
  const std::size_t computed =
      study.surrogateFit > 0 ? std::min(study.samples, study.surrogateFit + checks) : study.samples;
  std::vector<SampleSlot> slots(study.samples);
  std::vector<double> inputs(study.samples * count);
  FailureReasons reasons;
  auto sample = [&](std::size_t i) {
    RandomStream stream = RandomStream::forSample(study.seed, i);
    double uniforms[kToleranceInputCount];
    for (double& u : uniforms) u = stream.uniformOpen();
    StubSpec stub = study.nominal;
    SampleSlot& slot = slots[i];
    const std::string* outside = nullptr;  // why the first input outside its range is
    for (std::size_t j = 0; j < count; ++j) {
      const InputTolerance& tolerance = study.tolerances[j];
      const double value =
          sampledValue(study.distribution, inputValue(study.nominal, tolerance.input),
                       tolerance.absolute, uniforms[drawIndex(tolerance.input)]);
      setInputValue(stub, tolerance.input, value);
      inputs[i * count + j] = value;
      if (ranges[j] && !ranges[j]->holds(value) && !outside) outside = &outsideReasons[j];
    }
    if (outside) {
      slot.failure = reasons.indexOf(*outside);
      return;
    }
    if (i >= computed) {
      slot.failure = kOnTheSurface;
      return;
    }
    try {
      const std::unique_ptr<StubEngine> engine = model.engine(stub);
      const Outcome<double> result = studyResultOf(*engine, study.result);
      if (result)
        slot.value = *result;
      else
        slot.failure = reasons.indexOf(result.reason());
    } catch (const std::exception& fault) {
      // A fault of the arithmetic is this sample's failure, not the study's.
      slot.failure = reasons.indexOf(fault.what());
    }
  };
  // Runs of neighbouring samples to a thread, so that threads seldom write the same cache line;
  // short enough that every thread has some 64 of them.
  const std::size_t threads =
      static_cast<std::size_t>(study.jobs > 0 ? study.jobs : availableCores());
  const std::size_t run = std::clamp<std::size_t>(study.samples / (threads * 64), 1, 64);
  parallelFor((study.samples + run - 1) / run, study.jobs, [&](std::size_t r) {
    for (std::size_t i = r * run; i < std::min(study.samples, (r + 1) * run); ++i) sample(i);
  });

  ToleranceReport report;
  if (computed < study.samples)
    report.surrogate = computeOnTheSurface(study, inputs, slots, computed, [&](std::size_t i) {
      // No surface: the model computes the rest after all.
      const StubSpec stub = sampleStub(study, &inputs[i * count]);
      try {
        const std::unique_ptr<StubEngine> engine = model.engine(stub);
        const Outcome<double> result = studyResultOf(*engine, study.result);
        slots[i].failure = result ? -1 : reasons.indexOf(result.reason());
        if (result) slots[i].value = *result;
      } catch (const std::exception& fault) {
        slots[i].failure = reasons.indexOf(fault.what());
      }
    });

  // The samples that gave a result, in their order; their inputs moved up in place.
  report.samples = study.samples;
  report.values.reserve(study.samples);
  std::size_t passed = 0;
  for (std::size_t i = 0; i < study.samples; ++i) {
    const SampleSlot& slot = slots[i];
    if (slot.failure >= 0) {
      ++report.failed;
      ++report.failures[reasons[slot.failure]];
      continue;
    }
    if (report.failed > 0) {
      std::copy_n(inputs.begin() + static_cast<std::ptrdiff_t>(i * count), count,
                  inputs.begin() + static_cast<std::ptrdiff_t>(report.values.size() * count));
    }
    report.values.push_back(slot.value);
    if (study.window && slot.value >= study.window->low && slot.value <= study.window->high)
      ++passed;
  }
  inputs.resize(report.values.size() * count);
  if (!report.values.empty()) report.summary = summarize(report.values, study.jobs);
  if (study.window && study.samples > 0) {
    YieldEstimate yield;
    yield.passed = passed;
    yield.value = static_cast<double>(passed) / static_cast<double>(study.samples);
    yield.ci95 = wilsonInterval(passed, study.samples);
    report.yield = yield;
  }
  std::vector<double> sigmas;
  for (const InputTolerance& tolerance : study.tolerances)
    sigmas.push_back(toleranceSigma(study.distribution, tolerance.absolute));
  report.shares = varianceShares(inputs, count, report.values, sigmas, study.jobs);
  return report;
}

}  // namespace strav
