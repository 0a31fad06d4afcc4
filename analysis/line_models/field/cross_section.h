#pragma once
// The quasi-static microstrip cross-section solved as a field problem: a rectangular strip of
// width w and thickness t on a substrate of height h and permittivity Er over an infinite
// ground, open above.
//
// Method: boundary elements on the strip's surface only. The grounded slab enters the Green's
// function exactly, as line-charge images (image_series.h), so no unknown lies on the interface
// and the open space above needs no box. The surface of the right half of the strip (the left is
// its mirror) is cut into panels graded towards the corners, each with a constant free charge;
// the potential is held at 1 V at the panels' midpoints. The panels' own and near potentials are
// integrated in closed form, the distant images by Gauss-Legendre rules. The charge with the
// slab gives C, with the slab taken away C0; Zo = 1/(c sqrt(C C0)), eeff = C/C0, Z01 = 1/(c C0).
// The solve is repeated with half the panels, and Richardson's extrapolation at the measured
// rate (the error falls 6 to 8 times as the panels double) gives both the result and the
// estimate of its discretisation error.

namespace strav::field {

/// Lengths in any one unit (only the ratios w/h, t/h count).
struct CrossSection {
  double Er = 4.5;
  double h = 1.6;
  double w = 1;
  double t = 0.03;
};

/// Capacitances per length divided by eps0, at one discretisation.
struct Capacitances {
  double C = 0;   ///< with the substrate
  double C0 = 0;  ///< with the substrate replaced by vacuum
};

/// The panels of the right half-surface: `panelsPerFace` on each face (the bottom, the side and
/// the top half; one face, the strip itself, when t = 0).
Capacitances solveCapacitances(const CrossSection& section, int panelsPerFace);

/// C0 / eps0 of the strip in vacuum at height h over the ground (no substrate at all), at one
/// discretisation: the air line of the incremental-inductance rule. The panels are laid out as
/// for a strip panelWidthRatio (w/h) wide when that is given, so that neighbouring geometries
/// (a finite difference) share their discretisation.
double solveAirCapacitance(double h, double w, double t, int panelsPerFace,
                           double panelWidthRatio = 0);

struct FieldSolution {
  double Zo_ohm = 0;
  double eeff = 0;
  double Z01_ohm = 0;  ///< the air line
  double C_pF_per_m = 0;
  double C0_pF_per_m = 0;
  /// Estimated relative discretisation errors of Zo and eeff: how far the extrapolated C and C0
  /// move when the error ratio of a halving is anywhere from 5 to 8, added.
  double Zo_error = 0;
  double eeff_error = 0;
  int panelsPerFace = 0;  ///< of the finer solve
};

/// The error of a solve falls this many times as its panels double (6 to 8 measured): the
/// ratio of the extrapolation.
constexpr double kHalvingRatio = 6.0;

/// The default panels per face of the finer of the two solves.
constexpr int kDefaultPanelsPerFace = 12;

/// Two solves (panelsPerFace and half as many), extrapolated.
FieldSolution solveCrossSection(const CrossSection& section,
                                int panelsPerFace = kDefaultPanelsPerFace);

}  // namespace strav::field
