#include "analysis/line_models/field/surface_panels.h"

#include <algorithm>
#include <cmath>

namespace strav::field {
namespace {

// Grading exponent: the panel next to a corner is (1/n)^3 of the face. Against the charge's
// edge singularity (d^-1/2 on a thin strip, about d^-1/3 at a thick strip's corner) this gives
// the collocation an error falling about 7 times per halving of the panels, where squares
// (exponent 2) gave 4.
constexpr double kGrading = 3.0;
// Half-width (in h) up to which a horizontal face has the panel count asked for.
constexpr double kWideHalf = 10.0;

// Fraction of the face from its start to node k of n, the corners at the ends named.
double node(int k, int n, bool cornerAtStart, bool cornerAtEnd) {
  const double xi = static_cast<double>(k) / n;
  if (cornerAtStart && cornerAtEnd) {
    const double a = std::pow(xi, kGrading), b = std::pow(1.0 - xi, kGrading);
    return a / (a + b);
  }
  if (cornerAtEnd) return 1.0 - std::pow(1.0 - xi, kGrading);
  return std::pow(xi, kGrading);
}

void addFace(std::vector<Panel>& out, double ax, double ay, double bx, double by, int n,
             bool cornerAtStart, bool cornerAtEnd, bool onInterface) {
  for (int k = 0; k < n; ++k) {
    const double s0 = node(k, n, cornerAtStart, cornerAtEnd);
    const double s1 = node(k + 1, n, cornerAtStart, cornerAtEnd);
    Panel p;
    p.ax = ax + (bx - ax) * s0;
    p.ay = ay + (by - ay) * s0;
    p.bx = ax + (bx - ax) * s1;
    p.by = ay + (by - ay) * s1;
    p.length = std::hypot(p.bx - p.ax, p.by - p.ay);
    p.mx = 0.5 * (p.ax + p.bx);
    p.my = 0.5 * (p.ay + p.by);
    p.onInterface = onInterface;
    out.push_back(p);
  }
}

}  // namespace

int horizontalPanels(double w, int perFace) {
  // Beyond w/h = 20 the horizontal faces get panels in proportion to their length, so that no
  // panel of the middle outgrows the few heights over which the charge still varies.
  return std::max(perFace, static_cast<int>(std::ceil(perFace * 0.5 * w / kWideHalf)));
}

std::vector<Panel> halfSurface(double w, double t, int perFace, double bottom, int across) {
  std::vector<Panel> panels;
  const double half = 0.5 * w;
  if (across <= 0) across = horizontalPanels(w, perFace);
  const bool onSubstrate = bottom == 1.0;
  if (t <= 0) {
    addFace(panels, 0, bottom, half, bottom, across, false, true, onSubstrate);
    return panels;
  }
  addFace(panels, 0, bottom, half, bottom, across, false, true, onSubstrate);
  addFace(panels, half, bottom, half, bottom + t, perFace, true, true, false);
  addFace(panels, half, bottom + t, 0, bottom + t, across, true, false, false);
  return panels;
}

}  // namespace strav::field
