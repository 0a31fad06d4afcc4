#pragma once
// A stub on any uniform-line model, walked in complex double arithmetic: each of the n uniform
// sections of the linear taper a line of its own Zc and gamma, from the termination at end 2 to
// end 1, the load converted at the frequency walked (it follows f). The lossy models (hjkj, a
// field-solved line) are this engine over their line; only the screen's model has an engine of
// its own (analysis/h75_stub_engine.h), its walk of reflection angles in singles.

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "analysis/series_resonance.h"
#include "analysis/stub_engine.h"

namespace strav {

/// The model table's entry for `line`: its uniform line, and the walked engine on it.
std::unique_ptr<LineModelEntry> walkedModelEntry(const UniformLineModel& line);

/// An impedance that may be an open circuit (infinite).
struct LoadImpedance {
  bool open = false;
  std::complex<double> Z_ohm;  ///< when not open
};

/// The termination at f: -j/(wC), +jwL, jX, a short, or open for 0 pF.
LoadImpedance terminationAt(const EndTermination& end, double f_MHz);

/// The impedance seen at the far end of `sections` walked in order from `load`, each
/// Zin = Zc (ZL + Zc tanh(gamma l)) / (Zc + ZL tanh(gamma l)); open where the result is not
/// finite (an open load seen through no section stays open).
LoadImpedance cascade(LoadImpedance load, const std::vector<SectionLine>& sections);

/// The capacitance (pF) and inductance (nH) equivalents of a reactance at f, signed as the
/// screen shows C1 and L1: C = -1/(wX), L = X/w.
struct ReactanceEquivalents {
  double C_pF = 0;
  double L_nH = 0;
};
ReactanceEquivalents equivalentsOfReactance(double X_ohm, double f_MHz);

/// The radiation conductance (S) across an open end 2 at f, Lewin's from the line there, on a
/// lossy model whose substrate has losses (tan d or rho above 0); 0 otherwise (the ideal lossless
/// stub does not radiate). The walked engine's open end and any network built with its stubs.
double openEndRadiationConductance(const UniformLineModel& model, const Substrate& substrate,
                                   const UniformLine& atEnd2, double f_MHz);

/// The warning of a shorted end 2 with fringing on: the open-end extension lengthens it though a
/// short has no fringing field; none otherwise.
std::vector<std::string> terminationWarnings(bool fringing, EndKind end);

/// The scan for the stub's lowest series resonance: steps of 1/64 of the frequency at which the
/// strip (with h for the open-end extension) is one wavelength long at sqrt(Er), up to where it
/// is two free-space wavelengths long, in at most max(4096, 4e6 / n) steps.
ResonanceScan stubResonanceScan(const StubSpec& stub);

}  // namespace strav
