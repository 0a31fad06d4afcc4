// The study on a line model whose answers have a closed form: the yield against the exact one,
// the interval's coverage over many seeds, the shares against finite differences, failed samples
// counted apart, and the same report on any number of threads.

#include "analysis/tolerance/tolerance_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "tests/analysis/tolerance/toy_line_model.h"

namespace strav {
namespace {

/// A study of the toy's open stub with a uniform tolerance on l alone, judged on fres.
ToleranceStudy lengthStudy(double tolerance, SpecWindow window, std::size_t samples,
                           std::uint64_t seed) {
  ToleranceStudy study;
  study.nominal = toy::openStub();
  study.tolerances = {{"l", ToleranceInput::l, tolerance}};
  study.distribution = Distribution::uniform;
  study.samples = samples;
  study.seed = seed;
  study.result = StudyResult::fres;
  study.window = window;
  return study;
}

/// The exact yield of lengthStudy: fres = K / l, so low <= fres <= high holds for l in
/// [K / high, K / low], a share of the uniform l in [l0 - tol, l0 + tol].
double exactLengthYield(const ToleranceStudy& study) {
  const double l0 = study.nominal.l_mm;
  const double tol = study.tolerances[0].absolute;
  const double K = l0 * *studyResultOf(toy::ToyEngine(study.nominal), StudyResult::fres);
  const double lo = std::max(K / study.window->high, l0 - tol);
  const double hi = std::min(K / study.window->low, l0 + tol);
  return std::max(0.0, hi - lo) / (2 * tol);
}

TEST(ToleranceStudy, TheYieldsIntervalHoldsTheExactYieldOfAStubWhoseResonanceDependsOnLAlone) {
  const toy::ToyModel model;
  // fres of the 10 mm stub is about 4160 MHz; +-0.3 mm moves it about +-125 MHz.
  const ToleranceStudy study = lengthStudy(0.3, {4100, 4200}, 20000, 1);
  const ToleranceReport report = runToleranceStudy(model, study);
  ASSERT_TRUE(report.yield);
  const double exact = exactLengthYield(study);
  EXPECT_GT(exact, 0.2);
  EXPECT_LT(exact, 0.8);
  EXPECT_LE(report.yield->ci95.low, exact);
  EXPECT_GE(report.yield->ci95.high, exact);
  EXPECT_EQ(report.failed, 0u);

  // Over many seeds a 95 % interval holds the truth about 95 % of the time: with 400 studies
  // the count lies in [365, 395] but for a chance below 1e-3 (binomial, sigma 4.4).
  int held = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    const ToleranceStudy small = lengthStudy(0.3, {4100, 4200}, 200, seed);
    const ToleranceReport r = runToleranceStudy(model, small);
    if (r.yield->ci95.low <= exact && exact <= r.yield->ci95.high) ++held;
  }
  EXPECT_GE(held, 365);
  EXPECT_LE(held, 395);
}

/// The first-order shares from central differences at the nominal point: (dy/dx_i sigma_i)^2,
/// normalised.
std::vector<double> finiteDifferenceShares(const ToleranceStudy& study) {
  std::vector<double> squares;
  double total = 0;
  for (const InputTolerance& tolerance : study.tolerances) {
    const double x0 = inputValue(study.nominal, tolerance.input);
    const double step = 1e-4 * std::max(std::fabs(x0), 1e-3);
    StubSpec up = study.nominal, down = study.nominal;
    setInputValue(up, tolerance.input, x0 + step);
    setInputValue(down, tolerance.input, x0 - step);
    const double slope = (*studyResultOf(toy::ToyEngine(up), study.result) -
                          *studyResultOf(toy::ToyEngine(down), study.result)) /
                         (2 * step);
    const double perSigma = slope * toleranceSigma(study.distribution, tolerance.absolute);
    squares.push_back(perSigma * perSigma);
    total += perSigma * perSigma;
  }
  for (double& s : squares) s /= total;
  return squares;
}

TEST(ToleranceStudy, SharesAgreeWithFiniteDifferencesWithinTwoHundredths) {
  const toy::ToyModel model;
  for (const StudyResult result : {StudyResult::fres, StudyResult::X1}) {
    for (const Distribution distribution : {Distribution::normal, Distribution::uniform}) {
      ToleranceStudy study;
      study.nominal = toy::openStub();
      study.nominal.f_MHz = 1000;
      study.tolerances = {{"w1", ToleranceInput::w2, 0.05},  // the one width of one section
                          {"l", ToleranceInput::l, 0.1},
                          {"h", ToleranceInput::h, 0.08},
                          {"Er", ToleranceInput::Er, 0.09}};
      study.distribution = distribution;
      study.samples = 5000;
      study.result = result;
      const ToleranceReport report = runToleranceStudy(model, study);
      ASSERT_TRUE(report.shares);
      const std::vector<double> reference = finiteDifferenceShares(study);
      for (std::size_t i = 0; i < reference.size(); ++i) {
        EXPECT_NEAR((*report.shares)[i], reference[i], 0.02)
            << study.tolerances[i].name << " of " << studyResultInfo(result).key;
      }
    }
  }
}

TEST(ToleranceStudy, SamplesOutsideTheModelsRangesFailApartAndCountOutsideTheWindow) {
  const toy::ToyModel model;
  ToleranceStudy study = lengthStudy(0.3, {4100, 4200}, 4000, 2);
  // h 1.6 mm +- 3 mm uniform: about a quarter of the samples have h <= 0.
  study.tolerances.push_back({"h", ToleranceInput::h, 3});
  const ToleranceReport report = runToleranceStudy(model, study);
  EXPECT_GT(report.failed, 800u);
  EXPECT_LT(report.failed, 1200u);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures.begin()->first, "h_mm outside the model's range");
  EXPECT_EQ(report.values.size() + report.failed, study.samples);
  std::size_t inside = 0;
  for (const double v : report.values) inside += v >= 4100 && v <= 4200;
  EXPECT_EQ(report.yield->passed, inside);
  EXPECT_DOUBLE_EQ(report.yield->value, static_cast<double>(inside) / 4000);

  // No capacitor is below 0 pF: an open end (0 pF) with a tolerance on C fails half its samples.
  ToleranceStudy parasitic = lengthStudy(0.3, {4100, 4200}, 4000, 2);
  parasitic.tolerances.push_back({"C", ToleranceInput::termination, 0.1});
  const ToleranceReport half = runToleranceStudy(model, parasitic);
  EXPECT_NEAR(static_cast<double>(half.failures.at("C2_pF below 0 (no capacitor)")), 2000, 150);
  EXPECT_EQ(half.failed, half.failures.at("C2_pF below 0 (no capacitor)"));

  // The engine's own failures are counted with their reason: a shorted toy has no resonance.
  study.nominal.end = {EndKind::shorted, 0};
  const ToleranceReport none = runToleranceStudy(model, study);
  EXPECT_EQ(none.failed, study.samples);
  EXPECT_EQ(none.failures.at("no series resonance (toy)") +
                none.failures.at("h_mm outside the model's range"),
            study.samples);
  EXPECT_FALSE(none.summary);
  EXPECT_EQ(none.yield->value, 0);
}

TEST(ToleranceStudy, TheReportIsTheSameBitForBitOnAnyNumberOfThreads) {
  const toy::ToyModel model;
  ToleranceStudy study = lengthStudy(0.3, {4100, 4200}, 30000, 9);
  study.tolerances.push_back({"h", ToleranceInput::h, 2});
  study.distribution = Distribution::normal;
  study.jobs = 1;
  const ToleranceReport one = runToleranceStudy(model, study);
  for (const int jobs : {2, 7, 0}) {
    study.jobs = jobs;
    const ToleranceReport many = runToleranceStudy(model, study);
    ASSERT_EQ(many.values.size(), one.values.size());
    for (std::size_t i = 0; i < one.values.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(many.values[i]),
                std::bit_cast<std::uint64_t>(one.values[i]));
    EXPECT_EQ(many.failures, one.failures);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(many.summary->sigma),
              std::bit_cast<std::uint64_t>(one.summary->sigma));
    EXPECT_EQ(*many.shares, *one.shares);
  }
}

TEST(ToleranceStudy, AnotherInputsToleranceLeavesTheNumbersTheOthersDrewAsTheyWere) {
  const toy::ToyModel model;
  ToleranceStudy study = lengthStudy(0.3, {4100, 4200}, 100, 4);
  const ToleranceReport alone = runToleranceStudy(model, study);
  study.tolerances.push_back({"t", ToleranceInput::t, 5});  // the toy ignores t
  const ToleranceReport both = runToleranceStudy(model, study);
  EXPECT_EQ(alone.values, both.values);
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

/// The screen's model's uniform open line, 3 mm wide: no dispersion, so fres l is one constant.
StubSpec screenUniformLine() {
  StubSpec stub;
  stub.n = 1;
  stub.w1_mm = stub.w2_mm = 3;
  stub.end = {EndKind::capacitance, 0};
  return stub;
}

TEST(ToleranceStudyOnTheScreensModel, TheIntervalHoldsTheClosedFormYieldAndThreadsChangeNoBit) {
  const LineModelEntry& model = *findLineModel("h75");
  ToleranceStudy study;
  study.nominal = screenUniformLine();
  study.tolerances = {{"l", ToleranceInput::l, 0.3}};
  study.distribution = Distribution::uniform;
  study.samples = 4000;
  study.result = StudyResult::fres;
  study.window = SpecWindow{4100, 4200};
  // The screen's search stops within 0.01 ohm of X1 = 0: fres l holds to about 1e-5.
  double K[3];
  for (int k = 0; k < 3; ++k) {
    StubSpec stub = study.nominal;
    stub.l_mm = 9.7 + 0.3 * k;
    K[k] = static_cast<float>(stub.l_mm) * *studyResultOf(*model.engine(stub), StudyResult::fres);
  }
  EXPECT_NEAR(K[0] / K[1], 1, 2e-4);
  EXPECT_NEAR(K[2] / K[1], 1, 2e-4);
  const double exact = (std::min(K[1] / 4100, 10.3) - std::max(K[1] / 4200, 9.7)) / 0.6;
  study.jobs = 1;
  const ToleranceReport one = runToleranceStudy(model, study);
  EXPECT_LE(one.yield->ci95.low, exact);
  EXPECT_GE(one.yield->ci95.high, exact);
  study.jobs = 0;
  const ToleranceReport all = runToleranceStudy(model, study);
  EXPECT_EQ(all.values, one.values);
  EXPECT_EQ(all.yield->passed, one.yield->passed);
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

/// The toy's open stub under five tolerances, judged on fres.
ToleranceStudy fiveInputs(std::size_t samples) {
  ToleranceStudy study;
  study.nominal = toy::openStub();
  study.tolerances = {{"w1", ToleranceInput::w2, 0.3},
                      {"l", ToleranceInput::l, 0.3},
                      {"h", ToleranceInput::h, 0.16},
                      {"Er", ToleranceInput::Er, 0.2},
                      {"t", ToleranceInput::t, 5}};
  study.samples = samples;
  study.result = StudyResult::fres;
  study.window = SpecWindow{4100, 4200};
  return study;
}

TEST(ToleranceStudy, AResponseSurfaceStandsInForTheModelWithItsErrorMeasured) {
  const toy::ToyModel model;
  ToleranceStudy study = fiveInputs(20000);
  const ToleranceReport real = runToleranceStudy(model, study);
  EXPECT_FALSE(real.surrogate);
  study.surrogateFit = 400;
  const ToleranceReport surface = runToleranceStudy(model, study);
  ASSERT_TRUE(surface.surrogate);
  EXPECT_EQ(surface.surrogate->fitted, 400u);
  EXPECT_EQ(surface.surrogate->checked, 200u);
  ASSERT_EQ(surface.values.size(), real.values.size());
  // The samples computed on the model are the model's. Over the others the surface's error is
  // what its check of 200 samples measured: the rms within a fifth (the estimate's own spread
  // is about 5 %), the largest a little beyond the check's, as the largest of 100 times as many.
  double worst = 0, squares = 0;
  for (std::size_t i = 0; i < real.values.size(); ++i) {
    if (i < 600) {
      ASSERT_EQ(surface.values[i], real.values[i]) << i;
      continue;
    }
    const double error = surface.values[i] - real.values[i];
    worst = std::max(worst, std::fabs(error));
    squares += error * error;
  }
  const double rms = std::sqrt(squares / static_cast<double>(real.values.size() - 600));
  EXPECT_NEAR(surface.surrogate->rmsError / rms, 1, 0.2) << rms;
  EXPECT_LT(surface.surrogate->maxError, worst);
  EXPECT_LT(worst, 0.5) << "MHz, of about 4160";
  EXPECT_NEAR(surface.yield->value, real.yield->value, 0.002);
  for (std::size_t i = 0; i < real.shares->size(); ++i)
    EXPECT_NEAR((*surface.shares)[i], (*real.shares)[i], 0.002);

  // On any number of threads the same; with too few samples for the 21 terms, no surface.
  study.jobs = 3;
  EXPECT_EQ(runToleranceStudy(model, study).values, surface.values);
  study.surrogateFit = 20;
  const ToleranceReport none = runToleranceStudy(model, study);
  EXPECT_FALSE(none.surrogate);
  EXPECT_EQ(none.values, real.values);
}

}  // namespace
}  // namespace strav
