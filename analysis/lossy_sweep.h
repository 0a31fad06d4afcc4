#pragma once
// The sweep and the series resonance of a stub on the lossy walk: the load converted at every
// frequency walked.

#include <vector>

#include "analysis/lossy_walk.h"
#include "analysis/series_resonance.h"
#include "analysis/sweep.h"

namespace strav {

/// One row per frequency: R1 + jX1 with the equivalents of X1 and the model's warnings there.
/// A frequency at which end 1 sees no finite impedance marks its row as faulted. The rows are
/// computed on up to `jobs` threads as runSweep's are (0: every core), the same for any `jobs`.
std::vector<SweepPoint> runLossySweep(const LossyStub& stub, const std::vector<float>& frequencies,
                                      int jobs = 1);

/// The scan for the stub's lowest series resonance: steps of 1/64 of the frequency at which the
/// strip (with h for the open-end extension) is one wavelength long at sqrt(Er), up to where it
/// is two free-space wavelengths long, in at most max(4096, 4e6 / n) steps.
ResonanceScan stubResonanceScan(const LossyStub& stub);

/// The lowest series resonance of the stub with the load following f, and its Q.
SeriesResonance lossyStubResonance(const LossyStub& stub);

}  // namespace strav
