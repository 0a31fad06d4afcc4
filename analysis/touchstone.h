#pragma once
// The sweep as a Touchstone 1.1 one-port file (.s1p): S11 of what end 1 sees (the lossless jX1, or
// R1 + jX1 on a lossy model), against a real reference impedance, as real and imaginary parts.

#include <complex>
#include <string>
#include <vector>

#include "analysis/sweep.h"

namespace strav {

inline constexpr double kDefaultReferenceOhm = 50.0;

/// S11 = (jX - Z0) / (jX + Z0) of a pure reactance X against Z0 (both ohm); |S11| is 1.
std::complex<double> reflectionOfReactance(double x, double z0);

/// S11 = (Z1 - Z0) / (Z1 + Z0) of what end 1 sees: R1 + jX1 on a lossy model, else jX1 (whose
/// S11 lies on the rim exactly).
std::complex<double> reflectionOfView(const EndOneView& view, double z0);

/// The file: comment lines (then one more per line of `description`, which names the stub), the
/// option line "# MHZ S RI R <z0>", then one line "f re im" per row that went through, in rising
/// frequency. A row without a result becomes a comment naming why. f (at the model's precision)
/// and S11 are written with enough digits (at most 17) to read back to the same values.
std::string touchstoneText(const Sweep& sweep, double z0,
                           const std::vector<std::string>& description = {});

}  // namespace strav
