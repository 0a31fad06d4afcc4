#pragma once
// The board's Er, loss tangent and roughness from a measured one-port of a stub of known
// geometry: the stub on a line model (its engine), seen through a feed line of the same strip,
// fitted to the measured S11 by nonlinear least squares (Levenberg-Marquardt, Eigen's MINPACK
// port), the uncertainty from the covariance and the residual.

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit/data_resonance.h"
#include "analysis/stub_engine.h"
#include "analysis/touchstone_reader.h"

namespace strav {

enum class FitParameter { Er, tand, rough };

/// "Er", "tand", "rough".
const char* fitParameterName(FitParameter parameter);

struct FitRequest {
  const LineModelEntry* model = nullptr;
  StubSpec stub;             ///< the geometry and the starting values of the substrate
  double feed_l_mm = 0;      ///< a line of the strip (width w1) from the reference plane to end 1
  const OnePortMeasurement* data = nullptr;
  std::vector<FitParameter> parameters{FitParameter::Er, FitParameter::tand};
};

struct FittedValue {
  FitParameter parameter = FitParameter::Er;
  double start = 0;  ///< where the minimiser began: the given value, or from 0 a typical one
  double value = 0;
  double sigma = 0;  ///< one standard deviation, from the covariance scaled by the residual
};

/// A series resonance of the stub (X1 rising through zero) and its Q = f (dX1/df) / (2 R1).
struct StubResonance {
  double fres_MHz = 0;
  std::optional<double> Q;  ///< none on a lossless model
};

struct FitResult {
  std::vector<FittedValue> values;
  StubSpec fitted;                        ///< the stub with the fitted substrate
  double residual = 0;                    ///< RMS of |S11 fitted - S11 measured| over the points
  std::vector<std::complex<double>> s11;  ///< the fitted model at the measured frequencies
  std::vector<StubResonance> resonances;  ///< the fitted stub's in the band, by frequency
  std::optional<StubResonance> nearest;   ///< of those, the one nearest the data's
  std::optional<DataResonance> measured;  ///< read from the data alone
  int evaluations = 0;                    ///< model sweeps of the fit (each over every point)
  std::string status;                     ///< how the minimiser stopped
};

/// What the request cannot ask of this model and band, as a sentence (a usage error): tan d on
/// a model without loss; roughness with fewer than two resonances in the band; a band without
/// the stub's resonance (at the starting values, Er scanned when it is fitted).
std::optional<std::string> fitRequestError(const FitRequest& request);

/// S11 of the engine's stub through the feed line (of the model's strip at w1) at f, against the
/// measurement's reference.
Outcome<std::complex<double>> modelReflection(const LineModelEntry& model,
                                              const StubEngine& engine, double feed_l_mm,
                                              double referenceOhm, double f_MHz);

/// The series resonances of the stub inside [low, high], each refined to 1e-10 of f.
std::vector<StubResonance> stubResonances(const LineModelEntry& model, const StubSpec& spec,
                                          const std::vector<double>& frequencies);

Outcome<FitResult> fitBoard(const FitRequest& request);

}  // namespace strav
