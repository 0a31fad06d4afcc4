#pragma once
// The sweep as a Touchstone 1.1 one-port file (.s1p): S11 of the lossless reactance jX1 that end 1
// sees, against a real reference impedance, as real and imaginary parts.

#include <complex>
#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

inline constexpr double kDefaultReferenceOhm = 50.0;

/// S11 = (jX - Z0) / (jX + Z0) of a pure reactance X against Z0 (both ohm); |S11| is 1.
std::complex<double> reflectionOfReactance(double x, double z0);

/// S11 = (Z1 - Z0) / (Z1 + Z0) of a row: its lossy impedance when it has one, else jX1.
std::complex<double> reflectionOfRow(const SweepPoint& row, double z0);

/// The file: comment lines (then one more per line of `description`, which names the stub), the
/// option line "# MHZ S RI R <z0>", then one line "f re im" per row that went through, in rising
/// frequency. A faulted row becomes a comment naming its fault. f and S11 are written with
/// enough digits (at most 17) to read back to the same values.
std::string touchstoneText(const std::vector<SweepPoint>& rows, double z0,
                           const std::vector<std::string>& description = {});

}  // namespace strav
