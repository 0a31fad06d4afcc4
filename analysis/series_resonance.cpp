#include "analysis/series_resonance.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace strav {
namespace {

// Halvings of the first step that the scan climbs before its equal steps: a heavily loaded stub
// can resonate far below one step.
constexpr int kLadderHalvings = 24;
// The bracket is narrowed until its width is this fraction of the frequency.
constexpr double kRelativeTolerance = 1e-12;
// The slope of X is taken over +-this fraction of fres.
constexpr double kSlopeStep = 1e-5;

struct Sample {
  double f = 0;
  std::optional<double> X;
};

/// Brent's method (R. P. Brent, Algorithms for Minimization without Derivatives, 1973, ch. 4)
/// on [a, b] with X(a) < 0 <= X(b): inverse quadratic interpolation or a secant step where it
/// stays inside the bracket and shrinks it fast enough, a bisection otherwise.
void narrow(const std::function<std::optional<double>(double)>& reactance, double a, double fa,
            double b, double fb, int maxIterations, SeriesResonance& result) {
  double c = a, fc = fa;
  double d = b - a, e = d;
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::abs(fc) < std::abs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tolerance = kRelativeTolerance * std::abs(b) / 2;
    const double half = (c - b) / 2;
    if (std::abs(half) <= tolerance || fb == 0) {
      result.converged = true;
      break;
    }
    if (std::abs(e) >= tolerance && std::abs(fa) > std::abs(fb)) {
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2 * half * s;
        q = 1 - s;
      } else {
        const double r = fb / fc;
        const double t = fa / fc;
        p = s * (2 * half * t * (t - r) - (b - a) * (r - 1));
        q = (t - 1) * (r - 1) * (s - 1);
      }
      if (p > 0)
        q = -q;
      else
        p = -p;
      if (2 * p < std::min(3 * half * q - std::abs(tolerance * q), std::abs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = half;
        e = d;
      }
    } else {
      d = half;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::abs(d) > tolerance ? d : (half > 0 ? tolerance : -tolerance);
    const std::optional<double> x = reactance(b);
    ++result.evaluations;
    if (!x) {  // no value inside the bracket: keep what is known
      b = a;
      fb = fa;
      break;
    }
    fb = *x;
  }
  // The bracket's ends in rising order of X: below zero and at or above it.
  const double other = c;
  const double low = fb < 0 ? b : other;
  const double high = fb < 0 ? other : b;
  result.bracketLow_MHz = std::min(low, high);
  result.bracketHigh_MHz = std::max(low, high);
  result.fres_MHz = b;
}

}  // namespace

std::optional<double> seriesQ(double fres_MHz, double dXdf_ohmPerMHz, double R_ohm) {
  if (!(R_ohm > 0)) return std::nullopt;
  return fres_MHz * dXdf_ohmPerMHz / (2 * R_ohm);
}

SeriesResonance findSeriesResonance(const ImpedanceOfFrequency& impedance,
                                    const ResonanceScan& scan) {
  SeriesResonance result;
  auto reactance = [&](double f) -> std::optional<double> {
    const auto Z = impedance(f);
    if (!Z || !std::isfinite(Z->imag())) return std::nullopt;
    return Z->imag();
  };
  std::vector<double> grid;
  for (int k = kLadderHalvings; k >= 1; --k) grid.push_back(std::ldexp(scan.step_MHz, -k));
  const auto steps =
      std::min(scan.maxSteps, static_cast<long>(std::ceil(scan.fMax_MHz / scan.step_MHz)));
  for (long k = 1; k <= steps; ++k) grid.push_back(static_cast<double>(k) * scan.step_MHz);

  Sample previous;
  for (const double f : grid) {
    const Sample sample{f, reactance(f)};
    ++result.evaluations;
    result.scannedTo_MHz = f;
    if (sample.X && previous.X && *previous.X < 0 && *sample.X >= 0) {
      result.found = true;
      narrow(reactance, previous.f, *previous.X, sample.f, *sample.X, scan.maxIterations, result);
      break;
    }
    previous = sample;
  }
  if (!result.found) return result;

  const double f = result.fres_MHz;
  const double h = kSlopeStep * f;
  const auto atF = impedance(f);
  const auto above = reactance(f + h);
  const auto below = reactance(f - h);
  result.evaluations += 3;
  if (atF) result.R_ohm = atF->real();
  if (above && below) {
    result.dXdf_ohmPerMHz = (*above - *below) / (2 * h);
    result.Q = seriesQ(f, result.dXdf_ohmPerMHz, result.R_ohm);
  }
  return result;
}

}  // namespace strav
