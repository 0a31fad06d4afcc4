#pragma once
// A Touchstone 1.1 one-port file (.s1p) as a measured reflection: the option line's frequency
// unit, parameter (S, or Z and Y normalised to the reference), format (MA, DB or RI) and
// reference resistance; comments (!) and blank lines skipped; the points in rising frequency.

#include <complex>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"

namespace strav {

struct OnePortMeasurement {
  std::vector<double> f_MHz;                ///< strictly rising
  std::vector<std::complex<double>> s11;    ///< against referenceOhm, converted from the format
  double referenceOhm = 50;                 ///< the option line's R (50 when it gives none)
  std::string optionLine;                   ///< as written, "# GHZ S MA R 50" when absent

  double lowMHz() const { return f_MHz.front(); }
  double highMHz() const { return f_MHz.back(); }
  /// S11 at f inside the band, linear in real and imaginary part between the two points around f.
  std::complex<double> s11At(double f) const;
  /// The impedance at f: referenceOhm (1 + S11) / (1 - S11).
  std::complex<double> impedanceAt(double f) const;
};

/// The file's text as a measurement; a failure names the line ("line 7: a one-port data line
/// holds 3 numbers, not 5"). `text` is the whole file.
Outcome<OnePortMeasurement> readOnePort(const std::string& text);

}  // namespace strav
