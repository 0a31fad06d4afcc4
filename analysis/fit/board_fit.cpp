/*
 * Fits chosen substrate values so that the modelled S11 of a stub matches a measured one. fitBoard
 * first has fitRequestError refuse what cannot be fitted, then scans Er for a starting point, runs
 * Eigen's minimiser, and derives the uncertainties and resonances from the solution. Residuals
 * links the two sides: it turns the minimiser's scaled unknowns into a stub, builds an engine for
 * it, and compares modelReflection with the data at each frequency. The order of the request's
 * parameters fixes which unknown is which throughout, in the scales, the vector x, the Jacobian
 * and the fitted values.
 */
#include "analysis/fit/board_fit.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Dense>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include "analysis/json_writer.h"

namespace strav {
namespace {

/// The seven-digit band for messages.
std::string bandText(const OnePortMeasurement& data) {
  return realText(data.lowMHz()) + " to " + realText(data.highMHz()) + " MHz";
}

// Gives access to the field itself, so one mapping serves both reading and writing. Callers that
// must leave a substrate untouched pass a copy, as startOf does.
double& parameterOf(Substrate& s, FitParameter p) {
  switch (p) {
    case FitParameter::Er: return s.Er;
    case FitParameter::tand: return s.tand;
    case FitParameter::rough: return s.rough_um;
  }
  return s.Er;
}

// The model's name for the input range, which for roughness is "rough_um" and not the "rough" of
// fitParameterName.
const char* rangeName(FitParameter p) {
  switch (p) {
    case FitParameter::Er: return "Er";
    case FitParameter::tand: return "tand";
    case FitParameter::rough: return "rough_um";
  }
  return "Er";
}

double startOf(const Substrate& s, FitParameter p) {
  Substrate copy = s;
  return parameterOf(copy, p);
}

/// The scale of a parameter in the minimiser: its start, or a typical value when it starts at 0.
double scaleOf(const Substrate& s, FitParameter p) {
  const double start = startOf(s, p);
  // A scale of 0 would pin the parameter at 0 whatever the unknown, as the value is x times the
  // scale, and its column of the Jacobian would vanish.
  if (start > 0) return start;
  return p == FitParameter::tand ? 0.01 : 1.0;
}

/// The residuals of a substrate over the data: real and imaginary parts of the difference.
struct Residuals {
  using Scalar = double;
  // Eigen's NumericalDiff and LevenbergMarquardt read the sizes and types below from the functor
  // by these names; Dynamic leaves the sizes to inputs() and values().
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;

  // Not owned: the request, and the model and data it points to, must outlive this object and any
  // copy of it.
  const FitRequest* request;
  // One for each of the request's parameters, in the same order.
  std::vector<double> scales;
  mutable int evaluations = 0;

  int inputs() const { return static_cast<int>(scales.size()); }
  // Two residuals for each frequency, so 201 points give 402.
  int values() const { return 2 * static_cast<int>(request->data->f_MHz.size()); }

  /// The stub of the minimiser's unknowns; each kept in its physical range.
  StubSpec stubOf(const Eigen::VectorXd& x) const {
    StubSpec stub = request->stub;
    for (std::size_t k = 0; k < scales.size(); ++k) {
      double value = x[static_cast<long>(k)] * scales[k];
      const FitParameter p = request->parameters[k];
      // Kept inside the model's range of the input (a minimiser's step may leave it).
      const InputRange range = request->model->range(rangeName(p));
      // A negative tand or roughness is mirrored rather than cut to the bound: x = -0.5 with a
      // scale of 0.02 gives -0.01, then 0.01. Er is only clamped. Past a bound the stub no longer
      // changes with x.
      value = std::clamp(p == FitParameter::Er ? value : std::abs(value), range.low, range.high);
      parameterOf(stub.substrate, p) = value;
    }
    return stub;
  }

  // Fills out[2i] and out[2i + 1] with the real and imaginary parts of model minus measurement.
  // `out` must already have values() entries. One engine serves the whole band, since the stub is
  // the same at each frequency.
  int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& out) const {
    ++evaluations;
    const StubSpec stub = stubOf(x);
    const std::unique_ptr<StubEngine> engine = request->model->engine(stub);
    const OnePortMeasurement& data = *request->data;
    const std::size_t n = data.f_MHz.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Outcome<std::complex<double>> s = modelReflection(
          *request->model, *engine, request->feed_l_mm, data.referenceOhm, data.f_MHz[i]);
      // A negative return tells Eigen's minimiser to stop with UserAsked, which converged() counts
      // as a failure.
      if (!s) return -1;
      const std::complex<double> d = *s - data.s11[i];
      out[static_cast<long>(2 * i)] = d.real();
      out[static_cast<long>(2 * i + 1)] = d.imag();
    }
    return 0;
  }
};

double sumOfSquares(const Residuals& residuals, const Eigen::VectorXd& x) {
  Eigen::VectorXd out(residuals.values());
  // Infinity loses each comparison in scanEr, so an Er the model cannot compute is passed over; if
  // the start itself fails, the first trial that works replaces it.
  if (residuals(x, out) != 0) return INFINITY;
  return out.squaredNorm();
}

/// Er scanned from 0.75 to 1.25 of its start (the others at theirs): the start of the fit in the
/// valley of the resonance the data shows, not a neighbouring one.
void scanEr(const Residuals& residuals, Eigen::VectorXd& x, std::size_t erIndex) {
  const double start = x[static_cast<long>(erIndex)];
  double best = sumOfSquares(residuals, x);
  double bestEr = start;
  // 201 trials in steps of 0.25 % of the start: k = 0 gives 0.75, k = 100 gives 1 and k = 200
  // gives 1.25. From an Er of 4.4 that spans 3.3 to 5.5, within the model's range. The strict
  // comparison below keeps the start unless a trial is better.
  for (int k = 0; k <= 200; ++k) {
    Eigen::VectorXd trial = x;
    trial[static_cast<long>(erIndex)] = start * (0.75 + 0.5 * k / 200.0);
    const double s = sumOfSquares(residuals, trial);
    if (s < best) {
      best = s;
      bestEr = trial[static_cast<long>(erIndex)];
    }
  }
  x[static_cast<long>(erIndex)] = bestEr;
}

const char* statusText(Eigen::LevenbergMarquardtSpace::Status status) {
  using namespace Eigen::LevenbergMarquardtSpace;
  switch (status) {
    case RelativeReductionTooSmall: return "converged: the sum of squares stopped falling";
    case RelativeErrorTooSmall: return "converged: the parameters stopped moving";
    case RelativeErrorAndReductionTooSmall: return "converged";
    case CosinusTooSmall: return "converged: the residual is orthogonal to the Jacobian";
    case TooManyFunctionEvaluation: return "stopped: too many evaluations";
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall: return "converged: no further improvement is possible";
    default: return "stopped";
  }
}

// Must agree with statusText: the statuses refused here are those whose text begins with
// "stopped". The three "TolTooSmall" ones pass, as they mean the tolerances ask for more than the
// arithmetic can give.
bool converged(Eigen::LevenbergMarquardtSpace::Status status) {
  using namespace Eigen::LevenbergMarquardtSpace;
  return status != TooManyFunctionEvaluation && status != ImproperInputParameters &&
         status != UserAsked && status != NotStarted && status != Running;
}

}  // namespace

const char* fitParameterName(FitParameter parameter) {
  switch (parameter) {
    case FitParameter::Er: return "Er";
    case FitParameter::tand: return "tand";
    case FitParameter::rough: return "rough";
  }
  return "";
}

// Takes the impedance at end 1 from the engine, carries it through the feed line, and turns it
// into a reflection. `model` serves only the feed line; the stub's dimensions come from the
// engine, so the two should belong together. A failure of either step is passed on with its
// reason.
Outcome<std::complex<double>> modelReflection(const LineModelEntry& model,
                                              const StubEngine& engine, double feed_l_mm,
                                              double referenceOhm, double f_MHz) {
  const StubSpec& stub = engine.stub();
  const Outcome<EndOneView> end1 = engine.at(f_MHz);
  if (!end1) return Failure{end1.reason()};
  std::complex<double> Z = end1->Z1_ohm;
  if (feed_l_mm > 0) {
    const Outcome<UniformLine> feed = model.lineOnly(stub.substrate, stub.w1_mm, f_MHz);
    if (!feed) return Failure{feed.reason()};
    // The input impedance of a line of length l closed by Z: with no length t is 0 and Z comes
    // back unchanged. The complex gamma and Zc bring in the feed's loss as well as its phase.
    const std::complex<double> t = std::tanh(feed->gamma_per_mm * feed_l_mm);
    Z = feed->Zc_ohm * (Z + feed->Zc_ohm * t) / (feed->Zc_ohm + Z * t);
  }
  // Z equal to the reference gives 0 and a short gives -1; 25 ohm against 50 gives -25 / 75 =
  // -1/3.
  const std::complex<double> s = (Z - referenceOhm) / (Z + referenceOhm);
  if (!std::isfinite(s.real()) || !std::isfinite(s.imag()))
    return Failure{"the model gives no finite reflection at " + realText(f_MHz) + " MHz"};
  return s;
}

// Looks for X1 passing from negative to zero or above between neighbouring frequencies, then
// halves that interval. The frequencies must rise, and they set how fine the search is. A crossing
// from positive to negative is not counted.
std::vector<StubResonance> stubResonances(const LineModelEntry& model, const StubSpec& stub,
                                          const std::vector<double>& frequencies) {
  std::vector<StubResonance> found;
  const std::unique_ptr<StubEngine> engine = model.engine(stub);
  const auto reactance = [&engine](double f) {
    const Outcome<EndOneView> view = engine->at(f);
    // NAN fails both tests of the bracket, so a frequency without a result neither opens nor
    // closes one.
    return view ? view->X1_ohm : NAN;
  };
  double fPrev = 0, xPrev = NAN;
  for (const double f : frequencies) {
    const double x = reactance(f);
    if (xPrev < 0 && x >= 0) {
      double low = fPrev, high = f;
      // `low` keeps a negative reactance and `high` the other side. An interval of 1 MHz near 1000
      // MHz needs 24 halvings to get below 1e-7 MHz; the limit of 80 ends the loop in any case.
      for (int k = 0; k < 80 && high - low > 1e-10 * high; ++k) {
        const double middle = 0.5 * (low + high);
        (reactance(middle) < 0 ? low : high) = middle;
      }
      StubResonance r{0.5 * (low + high), std::nullopt};
      const Outcome<EndOneView> at = engine->at(r.fres_MHz);
      if (at && !at->lossless && at->R1_ohm > 0) {
        // The slope is a central difference over a hundred-thousandth of f to each side, 0.01 MHz
        // at 1000 MHz. With a slope of 2 ohm/MHz and R1 of 5 ohm there, Q is 1000 * 2 / (2 * 5) =
        // 200.
        const double h = 1e-5 * r.fres_MHz;
        const double slope = (reactance(r.fres_MHz + h) - reactance(r.fres_MHz - h)) / (2 * h);
        r.Q = r.fres_MHz * slope / (2 * at->R1_ohm);
      }
      found.push_back(r);
    }
    fPrev = f;
    xPrev = x;
  }
  return found;
}

// The checks that need only the request come before those that run the model. The model and data
// pointers must be set.
std::optional<std::string> fitRequestError(const FitRequest& request) {
  const auto fits = [&request](FitParameter p) {
    return std::find(request.parameters.begin(), request.parameters.end(), p) !=
           request.parameters.end();
  };
  if (request.parameters.empty()) return std::string("--fit names no parameter");
  if ((fits(FitParameter::tand) || fits(FitParameter::rough)) && !request.model->lossy()) {
    return "the " + request.model->name() +
           " model computes no loss, so it cannot fit tand or rough (--model hjkj does)";
  }
  if (fits(FitParameter::rough) && !(request.stub.substrate.rho_ohm_m > 0))
    return std::string("roughness acts through the conductor: --rho 0 leaves nothing to fit");
  // The resonances the band holds at the start (Er scanned when it is fitted).
  StubSpec start = request.stub;
  if (fits(FitParameter::Er)) {
    // A copy with Er as its only parameter, so the scan leaves the others at their given values.
    // The residuals point to it, so it has to live as long as they do. Their scale is the starting
    // Er, which makes x[0] the factor applied to Er afterwards.
    FitRequest erOnly = request;
    erOnly.parameters = {FitParameter::Er};
    const Residuals residuals{&erOnly, {start.substrate.Er}};
    Eigen::VectorXd x(1);
    x << 1.0;
    scanEr(residuals, x, 0);
    start.substrate.Er *= x[0];
  }
  const std::size_t count = stubResonances(*request.model, start, request.data->f_MHz).size();
  if (count == 0) {
    std::string text = "the stub has no series resonance in the file's band, " +
                       bandText(*request.data);
    const Outcome<SeriesResonanceView> lowest = request.model->engine(start)->resonance();
    if (lowest) text += " (its lowest lies at " + realText(lowest->fres_MHz) + " MHz)";
    return text + ": a fit needs one there";
  }
  if (fits(FitParameter::rough) && count < 2) {
    return "the band " + bandText(*request.data) +
           " holds one resonance of the stub: one resonance cannot tell tand from roughness "
           "(fit rough with a band that holds two)";
  }
  return std::nullopt;
}

// Returns a Failure for a refused request, a minimiser that did not converge, a model that fails
// at the solution, or a fitted stub without a resonance in the band.
Outcome<FitResult> fitBoard(const FitRequest& request) {
  if (const std::optional<std::string> error = fitRequestError(request)) return Failure{*error};
  Residuals residuals{&request, {}};
  for (const FitParameter p : request.parameters)
    residuals.scales.push_back(scaleOf(request.stub.substrate, p));
  const long n = residuals.inputs();
  Eigen::VectorXd x(n);
  // Each unknown in units of its scale: 1 is the start (or, from 0, a typical value).
  x.setOnes();
  const auto er = std::find(request.parameters.begin(), request.parameters.end(), FitParameter::Er);
  if (er != request.parameters.end())
    scanEr(residuals, x, static_cast<std::size_t>(er - request.parameters.begin()));

  // Steps of 1e-5 of each unknown: well above the rounding of a model that computes in singles.
  Eigen::NumericalDiff<Residuals> differences(residuals, 1e-10);
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals>> minimiser(differences);
  minimiser.parameters.maxfev = 400 * static_cast<int>(n + 1);
  minimiser.parameters.xtol = 1e-12;
  minimiser.parameters.ftol = 1e-14;
  // Overwrites x, the scan's starting point, with the solution.
  const Eigen::LevenbergMarquardtSpace::Status status = minimiser.minimize(x);
  if (!converged(status)) return Failure{std::string("the fit did not converge (") + statusText(status) + ")"};

  FitResult result;
  result.status = statusText(status);
  result.fitted = residuals.stubOf(x);
  Eigen::VectorXd out(residuals.values());
  // Evaluated afresh at the solution, because the residual, the covariance and the fitted S11
  // below all come from `out`.
  if (residuals(x, out) != 0) return Failure{"the fitted model gives no finite reflection"};
  const double m = static_cast<double>(out.size());
  result.residual = std::sqrt(out.squaredNorm() / (m / 2));
  // The covariance: s^2 (J^T J)^-1, s^2 the sum of squares over its degrees of freedom.
  Eigen::MatrixXd J(out.size(), n);
  differences.df(x, J);
  // 201 points and two unknowns leave 402 - 2 = 400 degrees of freedom; the floor of 1 avoids
  // dividing by zero when there are as many unknowns as values.
  const double s2 = out.squaredNorm() / std::max(1.0, m - static_cast<double>(n));
  const Eigen::MatrixXd covariance = s2 * (J.transpose() * J).inverse();
  for (long k = 0; k < n; ++k) {
    const FitParameter p = request.parameters[static_cast<std::size_t>(k)];
    FittedValue v;
    v.parameter = p;
    v.start = residuals.scales[static_cast<std::size_t>(k)];  // the start, or the typical value from 0
    v.value = parameterOf(result.fitted.substrate, p);
    // The covariance is in the units of x, so the scale brings sigma back to those of the
    // parameter: 0.01 with a scale of 4.4 is 0.044. The floor at 0 keeps a slightly negative
    // variance from rounding out of the root.
    v.sigma = std::sqrt(std::max(0.0, covariance(k, k))) * residuals.scales[static_cast<std::size_t>(k)];
    result.values.push_back(v);
  }
  result.evaluations = residuals.evaluations;
  // The residual is model minus measurement, so adding the measurement gives back the model's S11
  // without another sweep.
  for (long i = 0; i < out.size() / 2; ++i) {
    result.s11.push_back(request.data->s11[static_cast<std::size_t>(i)] +
                         std::complex<double>(out[2 * i], out[2 * i + 1]));
  }
  result.resonances = stubResonances(*request.model, result.fitted, request.data->f_MHz);
  if (result.resonances.empty()) {
    return Failure{"the fitted stub has no series resonance in the file's band, " +
                   bandText(*request.data) + ": not a fit to trust"};
  }
  const std::vector<DataResonance> measured = dataResonances(*request.data);
  // The lowest fitted resonance picks the data's resonance, and that one then picks the nearest
  // fitted one. With fits at 500 and 1500 MHz and data at 1480 only, `nearest` is 1500. Without a
  // resonance in the data the anchor itself is chosen. front() relies on the empty case having
  // returned above.
  const double anchor = result.resonances.front().fres_MHz;
  result.measured = nearestResonance(measured, anchor);
  const double target = result.measured ? result.measured->fres_MHz : anchor;
  result.nearest = *std::min_element(
      result.resonances.begin(), result.resonances.end(), [target](const auto& a, const auto& b) {
        return std::abs(a.fres_MHz - target) < std::abs(b.fres_MHz - target);
      });
  return result;
}

}  // namespace strav
