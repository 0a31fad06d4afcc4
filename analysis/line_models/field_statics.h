#pragma once
// The field solver's static line for any width on one substrate, without a solve per width: the
// solver runs once per substrate at the Chebyshev nodes of ln(w/h) over 0.05..20, and every width
// between is read from the interpolants (ln Zo, ln eeff and Wheeler's inductance derivative), 2e-7
// from a solve of its own at worst. A width outside is solved by itself.

#include <memory>

namespace strav::field_line {

/// Static (quasi-TEM) line of one cross-section, with the solver's own error estimates.
struct FieldStatics {
  double Zo_ohm = 0;
  double eeff = 0;
  double Z01_ohm = 0;  ///< the air line
  double Zo_error = 0;    ///< relative discretisation estimates
  double eeff_error = 0;
  /// Wheeler's incremental inductance: d(L/mu0)/dn as every conductor surface recedes by dn,
  /// per mm of dn (L/mu0 = 1/(C0/eps0) of the air line); 0 where the strip has no thickness.
  double dLdn_per_mm = 0;
};

/// The widths the tables cover, as w/h.
constexpr double kTableLowRatio = 0.05;
constexpr double kTableHighRatio = 20;
/// Nodes of each interpolant.
constexpr int kTableNodes = 24;

/// The solve of one cross-section (lengths in mm and um), with Wheeler's derivative.
FieldStatics solveStatics(double Er, double h_mm, double t_um, double w_mm);

/// The statics of width w on the substrate (Er, h, t): interpolated inside the table's widths,
/// solved outside. The tables of recent substrates are kept (thread-safe).
FieldStatics fieldStatics(double Er, double h_mm, double t_um, double w_mm);

}  // namespace strav::field_line
