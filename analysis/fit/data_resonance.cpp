/*
 * Finds series resonances in measured data without any model. dataResonances converts the
 * measurement to R and X, looks for neighbouring points where X turns from negative to zero or
 * above, and fits straight lines around each crossing to get the frequency, Q and resistance with
 * less weight on any single noisy point.
 */
#include "analysis/fit/data_resonance.h"

#include <algorithm>
#include <cmath>

namespace strav {
namespace {

/// The straight line a + b (x - x0) through the points by least squares.
struct LineFit {
  double a = 0;
  double b = 0;
};

// Working from x0 makes `a` the value at x0 and keeps the sums small. Points 9, 10, 11 with values
// -2, 0, 2 and x0 = 10 give b = 2 and a = 0. At least two different x are needed, or the divisor
// is 0.
LineFit straightLine(const std::vector<double>& x, const std::vector<double>& y, double x0) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double u = x[i] - x0;
    sx += u;
    sy += y[i];
    sxx += u * u;
    sxy += u * y[i];
  }
  const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {(sy - b * sx) / n, b};
}

}  // namespace

std::vector<DataResonance> dataResonances(const OnePortMeasurement& data) {
  std::vector<DataResonance> found;
  const std::size_t n = data.f_MHz.size();
  std::vector<double> R(n), X(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::complex<double> Z = data.impedanceAt(data.f_MHz[i]);
    R[i] = Z.real();
    X[i] = Z.imag();
  }
  constexpr std::size_t kHalfWindow = 3;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // A rise through zero; a fall from + to - is a parallel resonance (through a pole).
    if (!(X[i] < 0 && X[i + 1] >= 0)) continue;
    // Three points on each side of the crossing, fewer at the ends of the data: i = 10 takes
    // points 8 to 13.
    const std::size_t first = i >= kHalfWindow - 1 ? i - (kHalfWindow - 1) : 0;
    const std::size_t last = std::min(n - 1, i + kHalfWindow);
    const std::vector<double> f(data.f_MHz.begin() + static_cast<long>(first),
                                data.f_MHz.begin() + static_cast<long>(last) + 1);
    const std::vector<double> r(R.begin() + static_cast<long>(first),
                                R.begin() + static_cast<long>(last) + 1);
    const std::vector<double> x(X.begin() + static_cast<long>(first),
                                X.begin() + static_cast<long>(last) + 1);
    // First estimate from the two points alone: X of -2 at 100 MHz and 6 at 104 gives 101.
    const double f0 = data.f_MHz[i] - X[i] * (data.f_MHz[i + 1] - data.f_MHz[i]) / (X[i + 1] - X[i]);
    const LineFit reactance = f.size() >= 2 ? straightLine(f, x, f0) : LineFit{};
    const LineFit resistance = f.size() >= 2 ? straightLine(f, r, f0) : LineFit{};
    // Noise can leave the fitted line flat or falling although two points rise; such a crossing is
    // dropped, as the next step divides by the slope.
    if (!(reactance.b > 0)) continue;
    const double fres = f0 - reactance.a / reactance.b;
    const double Rres = resistance.a + resistance.b * (fres - f0);
    found.push_back({fres, fres * reactance.b / (2 * Rres), Rres});
  }
  return found;
}

// On a tie the earlier entry wins.
std::optional<DataResonance> nearestResonance(const std::vector<DataResonance>& found, double f) {
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end(), [f](const auto& a, const auto& b) {
    return std::abs(a.fres_MHz - f) < std::abs(b.fres_MHz - f);
  });
}

}  // namespace strav
