#pragma once
// The right half of the strip's surface cut into straight panels, graded towards the corners
// where the charge density is singular. Lengths in units of the substrate height h (the
// substrate's top at y = 1, the ground at y = 0).

#include <vector>

namespace strav::field {

struct Panel {
  double ax = 0, ay = 0;  ///< start
  double bx = 0, by = 0;  ///< end
  double length = 0;
  double mx = 0, my = 0;  ///< midpoint: where the potential is held
  bool onInterface = false;  ///< on the substrate's surface (the strip's underside)
};

/// `perFace` panels on each face: for t > 0 the underside from the axis to the corner, the side,
/// the top from the corner back to the axis; for t = 0 the strip from the axis to its edge.
/// `bottom` is the height of the strip's underside (1 on the substrate). The horizontal faces of
/// a strip wider than 20 get more panels, `across` of them when given.
std::vector<Panel> halfSurface(double w, double t, int perFace, double bottom = 1.0,
                               int across = 0);

/// The panels of each horizontal face for a strip w wide (in h): perFace up to w = 20, in
/// proportion beyond.
int horizontalPanels(double w, int perFace);

}  // namespace strav::field
