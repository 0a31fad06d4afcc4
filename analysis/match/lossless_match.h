#pragma once
// The classic single shunt-stub match on a lossless line, in closed form: the load seen through
// a line of real Zo and phase constant beta, the stub at the point where the line's admittance
// has the conductance 1/z0, its susceptance cancelled by an open or shorted stub of the same line.
// The starts of the numerical solve on the model's own lines.

#include <complex>
#include <vector>

namespace strav {

enum class StubEnd { open, shorted };

struct LosslessLine {
  double Zo_ohm = 50;
  double beta_per_mm = 0;
  double dl_mm = 0;  ///< the open end's extension (the stub's physical length is shorter by it)
};

/// One match: the line from the load to the stub and the stub's physical length, both in
/// [0, half a wavelength).
struct StubPlacement {
  double d_mm = 0;
  double l_mm = 0;
};

/// The placements (0, 1 or 2; one when the load's circle only touches the conductance circle of
/// 1/z0) for the load ZL against the system impedance z0.
std::vector<StubPlacement> losslessPlacements(std::complex<double> ZL, double z0,
                                              const LosslessLine& line, StubEnd end);

}  // namespace strav
