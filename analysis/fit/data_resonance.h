#pragma once
// A series resonance read from a measured one-port alone: the impedance R + jX at the reference
// plane (from S11 and the reference), the frequency where X rises through zero, and the Q from the
// slope of the impedance's phase there, Q = (f / 2) dphi/df = f (dX/df) / (2 R).

#include <optional>
#include <vector>

#include "analysis/touchstone_reader.h"

namespace strav {

struct DataResonance {
  double fres_MHz = 0;
  double Q = 0;
  double R_ohm = 0;  ///< the resistance at the resonance
};

/// Every rising zero of X in the data, each from a straight line fitted to R and X over the
/// points around it (seven when the file has them); by rising frequency.
std::vector<DataResonance> dataResonances(const OnePortMeasurement& data);

/// Of `found`, the one nearest f; none when `found` is empty.
std::optional<DataResonance> nearestResonance(const std::vector<DataResonance>& found, double f);

}  // namespace strav
