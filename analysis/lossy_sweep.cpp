#include "analysis/lossy_sweep.h"

#include <algorithm>
#include <cmath>

#include "analysis/line_models/constants.h"
#include "analysis/parallel_for.h"

namespace strav {
namespace {

// Scan steps per line wavelength: a half wavelength (pole to pole) spans 32 of them.
constexpr double kStepsPerWavelength = 64;
// The scan ends where the strip is this many free-space wavelengths long.
constexpr double kWavelengthsScanned = 2;
// Sections walked in the scan at most (its steps times n): a strip far shorter than its open-end
// extension, or a huge n, ends the scan early rather than running for minutes.
constexpr double kSectionWalksScanned = 4e6;
constexpr long kMinScanSteps = 4096;

}  // namespace

namespace {

/// The row at f, on nothing but the stub it is given (any thread may compute any row).
SweepPoint lossySweepRow(const LossyStub& stub, float f) {
  SweepPoint row;
  row.f = f;
  row.warnings = lossyStubWarnings(stub, f);
  const LossyWalk walk = walkLossyStub(stub, f);
  if (!walk.finite) {
    row.fault = kNoFiniteLine;
  } else if (walk.Z1.open) {
    row.fault = "end 1 sees no finite impedance";
  } else {
    const ReactanceEquivalents equivalents = equivalentsOfReactance(walk.Z1.Z.imag(), f);
    row.X1 = static_cast<float>(walk.Z1.Z.imag());
    row.C1 = static_cast<float>(equivalents.C_pF);
    row.L1 = static_cast<float>(equivalents.L_nH);
    row.Z1 = walk.Z1.Z;
  }
  return row;
}

}  // namespace

std::vector<SweepPoint> runLossySweep(const LossyStub& stub, const std::vector<float>& frequencies,
                                      int jobs) {
  std::vector<SweepPoint> rows(frequencies.size());
  parallelFor(frequencies.size(), jobs,
              [&](std::size_t i) { rows[i] = lossySweepRow(stub, frequencies[i]); });
  return rows;
}

ResonanceScan stubResonanceScan(const LossyStub& stub) {
  const double longest = stub.l_mm + (stub.fringing ? stub.substrate.h_mm : 0.0);
  ResonanceScan scan;
  scan.step_MHz =
      line_constants::kLightSpeed_mm_MHz / (std::sqrt(std::max(stub.substrate.Er, 1.0)) * longest * kStepsPerWavelength);
  scan.fMax_MHz = kWavelengthsScanned * line_constants::kLightSpeed_mm_MHz / stub.l_mm;
  scan.maxSteps = std::max(kMinScanSteps,
                           static_cast<long>(kSectionWalksScanned / std::max(stub.n, 1)));
  return scan;
}

SeriesResonance lossyStubResonance(const LossyStub& stub) {
  const ImpedanceOfFrequency impedance =
      [&stub](double f) -> std::optional<std::complex<double>> {
    const LossyWalk walk = walkLossyStub(stub, f);
    if (!walk.finite || walk.Z1.open) return std::nullopt;
    return walk.Z1.Z;
  };
  return findSeriesResonance(impedance, stubResonanceScan(stub));
}

}  // namespace strav
