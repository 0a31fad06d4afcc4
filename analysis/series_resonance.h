#pragma once
// The series resonance of a one-port: the lowest frequency at which its reactance rises through
// zero, found by a scan that brackets it and Brent's method inside the bracket, and the quality
// factor of the resonance from the slope of the reactance there.

#include <complex>
#include <functional>
#include <optional>

namespace strav {

/// The impedance at f (MHz); nullopt where it has no finite value (a pole, a fault).
using ImpedanceOfFrequency = std::function<std::optional<std::complex<double>>(double f_MHz)>;

struct ResonanceScan {
  double step_MHz = 0;  ///< grid step of the scan, fine enough to hold one zero or pole a step
  double fMax_MHz = 0;  ///< the scan ends here
  int maxIterations = 200;  ///< cap on the refinement inside the bracket
  long maxSteps = 1L << 20;  ///< cap on the scan's equal steps: it ends at the lower of the two
};

struct SeriesResonance {
  bool found = false;      ///< a rising zero of X lies below fMax
  bool converged = false;  ///< the bracket shrank to the relative tolerance (else the cap ended it)
  double fres_MHz = 0;
  double bracketLow_MHz = 0;  ///< the final bracket: X < 0 at the low end, X >= 0 at the high
  double bracketHigh_MHz = 0;
  double R_ohm = 0;          ///< the resistance at fres
  double dXdf_ohmPerMHz = 0;  ///< the slope of the reactance at fres
  std::optional<double> Q;    ///< fres (dX/df) / (2 R); nullopt when R <= 0 (a lossless one-port)
  /// The open end's radiation alone, fres (dX/df) / (2 R_rad) with R_rad the part of R it
  /// adds; nullopt where nothing radiates (set by the lossy stubs' searches).
  std::optional<double> Q_radiation;
  int evaluations = 0;        ///< impedances computed, the slope's included
  double scannedTo_MHz = 0;   ///< the highest frequency the scan reached
};

/// Scans X(f) upward from just above 0 (a geometric ladder of 24 halvings below the first step,
/// then equal steps up to fMax) for the first interval where X goes from below zero to zero or
/// above, then narrows it by Brent's method until its width is within 1e-12 of fres (or the
/// cap). A fall from + to - is a pole and is passed over.
SeriesResonance findSeriesResonance(const ImpedanceOfFrequency& impedance,
                                    const ResonanceScan& scan);

/// fres (dX/df) / (2 R) (MHz, ohm/MHz, ohm); nullopt when R is not above 0.
std::optional<double> seriesQ(double fres_MHz, double dXdf_ohmPerMHz, double R_ohm);

}  // namespace strav
