#include "analysis/touchstone.h"

#include <algorithm>

#include "analysis/real_text.h"

namespace strav {

std::complex<double> reflectionOfReactance(double x, double z0) {
  // (jX - Z0)(Z0 - jX) / |Z0 + jX|^2, written out so that X = 0 gives exactly -1.
  const double denominator = x * x + z0 * z0;
  return {(x * x - z0 * z0) / denominator, 2.0 * x * z0 / denominator};
}

std::complex<double> reflectionOfRow(const SweepPoint& row, double z0) {
  if (!row.Z1) return reflectionOfReactance(row.X1, z0);
  return (*row.Z1 - z0) / (*row.Z1 + z0);
}

std::string touchstoneText(const std::vector<SweepPoint>& rows, double z0,
                           const std::vector<std::string>& description) {
  std::vector<const SweepPoint*> ordered;
  for (const SweepPoint& row : rows) ordered.push_back(&row);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const SweepPoint* a, const SweepPoint* b) { return a->f < b->f; });

  const bool lossy = std::any_of(rows.begin(), rows.end(), [](const SweepPoint& row) {
    return row.Z1.has_value();
  });
  std::string out =
      lossy ? "! STRAV: the one-port seen at end 1 of the stub, the impedance R1 + jX1 of the "
              "lossy walk\n"
              "! S11 = (R1 + jX1 - Z0) / (R1 + jX1 + Z0)\n"
            : "! STRAV: the one-port seen at end 1 of the stub, the lossless reactance jX1 (R = 0)\n"
              "! S11 = (jX1 - Z0) / (jX1 + Z0)\n";
  for (const std::string& line : description) out += "! " + line + "\n";
  out += "# MHZ S RI R " + realText(z0) + "\n";
  for (const SweepPoint* row : ordered) {
    if (!row->ok()) {
      out += "! " + realText(row->f) + " MHz: no result (" + row->fault + ")\n";
      continue;
    }
    const std::complex<double> s11 = reflectionOfRow(*row, z0);
    out += realText(row->f) + " " + realText(s11.real()) + " " + realText(s11.imag()) + "\n";
  }
  return out;
}

}  // namespace strav
