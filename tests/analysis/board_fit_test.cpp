// The board's fit: Er and tan d back from a measurement made with the same model (to the
// minimiser's tolerance, with and without a feed line), the resonance read from the data alone,
// and the requests a fit cannot answer.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/fit/board_fit.h"
#include "analysis/fit/data_resonance.h"
#include "analysis/fit/fit_plot.h"

namespace strav {
namespace {

constexpr double kPi = std::numbers::pi;

/// An open stub on 1.6 mm, 3 mm wide and 50 mm long: resonances near 820 and 2450 MHz.
StubSpec openStub(double Er, double tand) {
  StubSpec spec;
  spec.substrate = {Er, 1.6, 35, tand, 1.72e-8, 0};
  spec.w1_mm = spec.w2_mm = 3;
  spec.l_mm = 50;
  spec.n = 1;
  spec.fringing = true;
  spec.end = {EndKind::capacitance, 0};
  return spec;
}

/// The measurement the model itself gives for `spec` from low to high MHz.
OnePortMeasurement measured(const StubSpec& spec, double feed, double low, double high, int n) {
  const LineModelEntry* model = findLineModel("hjkj");
  const std::unique_ptr<StubEngine> engine = model->engine(spec);
  OnePortMeasurement data;
  for (int k = 0; k < n; ++k) {
    const double f = low + (high - low) * k / (n - 1);
    data.f_MHz.push_back(f);
    data.s11.push_back(*modelReflection(*model, *engine, feed, 50, f));
  }
  return data;
}

FitRequest requestFor(const OnePortMeasurement& data, double feed, std::vector<FitParameter> p) {
  FitRequest request;
  request.model = findLineModel("hjkj");
  request.stub = openStub(4.5, 0.01);  // the starting values
  request.feed_l_mm = feed;
  request.data = &data;
  request.parameters = std::move(p);
  return request;
}

TEST(BoardFit, TheModelsOwnMeasurementComesBack) {
  for (const double feed : {0.0, 8.0}) {
    const OnePortMeasurement data = measured(openStub(3.9, 0.018), feed, 400, 1400, 201);
    const Outcome<FitResult> fit =
        fitBoard(requestFor(data, feed, {FitParameter::Er, FitParameter::tand}));
    ASSERT_TRUE(fit) << fit.reason();
    ASSERT_EQ(fit->values.size(), 2u);
    EXPECT_NEAR(fit->values[0].value, 3.9, 1e-6 * 3.9) << "feed " << feed;
    EXPECT_NEAR(fit->values[1].value, 0.018, 1e-5 * 0.018) << "feed " << feed;
    EXPECT_LT(fit->residual, 1e-8);
    ASSERT_TRUE(fit->nearest);
    EXPECT_GT(fit->nearest->fres_MHz, 400);
    EXPECT_LT(fit->nearest->fres_MHz, 1400);
    ASSERT_TRUE(fit->nearest->Q);
    if (feed == 0) {
      // Read from the data alone, without a feed line: the model's own resonance and Q.
      ASSERT_TRUE(fit->measured);
      EXPECT_NEAR(fit->measured->fres_MHz, fit->nearest->fres_MHz, 1e-3 * fit->nearest->fres_MHz);
      EXPECT_NEAR(fit->measured->Q, *fit->nearest->Q, 0.05 * *fit->nearest->Q);
    }
  }
}

TEST(BoardFit, TheSigmaFollowsTheNoise) {
  // The same data with a deterministic ripple of 1e-3 and of 1e-2: the sigmas scale with it.
  OnePortMeasurement small = measured(openStub(3.9, 0.018), 0, 400, 1400, 201);
  OnePortMeasurement large = small;
  for (std::size_t i = 0; i < small.s11.size(); ++i) {
    const std::complex<double> ripple = std::polar(1.0, 2.3 * static_cast<double>(i * i));
    small.s11[i] += 1e-3 * ripple;
    large.s11[i] += 1e-2 * ripple;
  }
  const Outcome<FitResult> a = fitBoard(requestFor(small, 0, {FitParameter::Er, FitParameter::tand}));
  const Outcome<FitResult> b = fitBoard(requestFor(large, 0, {FitParameter::Er, FitParameter::tand}));
  ASSERT_TRUE(a && b);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_GT(a->values[k].sigma, 0);
    EXPECT_NEAR(b->values[k].sigma / a->values[k].sigma, 10, 1.5);
  }
  EXPECT_NEAR(a->values[0].value, 3.9, 5 * a->values[0].sigma);
}

TEST(BoardFit, RequestsAFitCannotAnswerAreSaid) {
  const OnePortMeasurement oneResonance = measured(openStub(3.9, 0.018), 0, 400, 1400, 101);
  const OnePortMeasurement noResonance = measured(openStub(3.9, 0.018), 0, 1200, 2000, 101);
  FitRequest lossless = requestFor(oneResonance, 0, {FitParameter::Er, FitParameter::tand});
  lossless.model = findLineModel("h75");
  lossless.stub.substrate.rho_ohm_m = 0;
  lossless.stub.substrate.tand = 0;
  const struct {
    FitRequest request;
    const char* starts;
  } cases[] = {
      {lossless, "the h75 model computes no loss"},
      {requestFor(oneResonance, 0, {FitParameter::Er, FitParameter::tand, FitParameter::rough}),
       "the band 400 to 1400 MHz holds one resonance of the stub"},
      {requestFor(noResonance, 0, {FitParameter::Er, FitParameter::tand}),
       "the stub has no series resonance in the file's band, 1200 to 2000 MHz"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> error = fitRequestError(c.request);
    ASSERT_TRUE(error) << c.starts;
    EXPECT_EQ(error->rfind(c.starts, 0), 0u) << *error;
    EXPECT_FALSE(fitBoard(c.request));
  }
  // Er alone on the lossless model is a fit.
  FitRequest erOnly = lossless;
  erOnly.parameters = {FitParameter::Er};
  EXPECT_FALSE(fitRequestError(erOnly));
}

TEST(BoardFit, RoughnessWithTwoResonances) {
  StubSpec truth = openStub(3.9, 0.018);
  truth.substrate.rough_um = 1.2;
  const OnePortMeasurement data = measured(truth, 0, 400, 2900, 301);
  FitRequest request = requestFor(data, 0, {FitParameter::Er, FitParameter::tand, FitParameter::rough});
  request.stub.substrate.rough_um = 0.5;
  const Outcome<FitResult> fit = fitBoard(request);
  ASSERT_TRUE(fit) << fit.reason();
  EXPECT_EQ(fit->resonances.size(), 2u);
  EXPECT_NEAR(fit->values[0].value, 3.9, 1e-5);
  EXPECT_NEAR(fit->values[1].value, 0.018, 1e-4 * 0.018 * 100);
  EXPECT_NEAR(fit->values[2].value, 1.2, 0.05);
  EXPECT_NE(fitPlotSvg(data, *fit, {"caption"}).find("</svg>"), std::string::npos);
}

TEST(DataResonance, ASeriesRlcReadsBackItsResonanceAndQ) {
  // R = 2 ohm, L = 10 nH, C = 1 pF: f0 = 1591.55 MHz, Q = w0 L / R = 50.
  const double R = 2, L = 10e-9, C = 1e-12;
  OnePortMeasurement data;
  for (int k = 0; k <= 400; ++k) {
    const double f = 1400 + k;
    const double w = 2 * kPi * f * 1e6;
    const std::complex<double> Z(R, w * L - 1 / (w * C));
    data.f_MHz.push_back(f);
    data.s11.push_back((Z - 50.0) / (Z + 50.0));
  }
  const std::vector<DataResonance> found = dataResonances(data);
  ASSERT_EQ(found.size(), 1u);
  const double f0 = 1 / (2 * kPi * std::sqrt(L * C)) / 1e6;
  EXPECT_NEAR(found[0].fres_MHz, f0, 1e-4 * f0);
  EXPECT_NEAR(found[0].Q, 2 * kPi * f0 * 1e6 * L / R, 0.01 * 50);
  EXPECT_NEAR(found[0].R_ohm, R, 1e-3);
}

}  // namespace
}  // namespace strav
