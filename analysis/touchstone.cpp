/*
 * Turns a computed sweep into the text of a one-port S-parameter file. touchstoneText puts the
 * rows in rising frequency, writes the comment lines and the option line, then passes each row
 * that has a result to reflectionOfView, which uses the real-valued form of reflectionOfReactance
 * for a lossless view and complex division otherwise.
 */
#include "analysis/touchstone.h"

#include <algorithm>

#include "analysis/json_writer.h"

namespace strav {

std::complex<double> reflectionOfReactance(double x, double z0) {
  // (jX - Z0)(Z0 - jX) / |Z0 + jX|^2, written out so that X = 0 gives exactly -1.
  const double denominator = x * x + z0 * z0;
  // For x = z0 = 50 the denominator is 5000, the real part 0 and the imaginary part 5000 / 5000 =
  // 1, so S11 is j.
  return {(x * x - z0 * z0) / denominator, 2.0 * x * z0 / denominator};
}

std::complex<double> reflectionOfView(const EndOneView& view, double z0) {
  if (view.lossless) return reflectionOfReactance(view.X1_ohm, z0);
  return (view.Z1_ohm - z0) / (view.Z1_ohm + z0);
}

std::string touchstoneText(const Sweep& sweep, double z0,
                           const std::vector<std::string>& description) {
  std::vector<const SweepRow*> ordered;
  for (const SweepRow& row : sweep.rows) ordered.push_back(&row);
  // Sorting pointers leaves the caller's sweep untouched; rows of equal frequency stay in sweep
  // order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const SweepRow* a, const SweepRow* b) { return a->f_MHz < b->f_MHz; });

  const bool lossy = sweep.lossy;
  std::string out =
      lossy ? "! STRAV: the one-port seen at end 1 of the stub, the impedance R1 + jX1 of the "
              "lossy walk\n"
              "! S11 = (R1 + jX1 - Z0) / (R1 + jX1 + Z0)\n"
            : "! STRAV: the one-port seen at end 1 of the stub, the lossless reactance jX1 (R = 0)\n"
              "! S11 = (jX1 - Z0) / (jX1 + Z0)\n";
  for (const std::string& line : description) out += "! " + line + "\n";
  out += "# MHZ S RI R " + realText(z0) + "\n";
  for (const SweepRow* row : ordered) {
    const std::string f = realText(row->f_MHz, sweep.precision);
    // This test comes first because a failed row must not reach the dereference of view below.
    if (!row->ok()) {
      out += "! " + f + " MHz: no result (" + row->failure + ")\n";
      continue;
    }
    const std::complex<double> s11 = reflectionOfView(*row->view, z0);
    out += f + " " + realText(s11.real()) + " " + realText(s11.imag()) + "\n";
  }
  return out;
}

}  // namespace strav
