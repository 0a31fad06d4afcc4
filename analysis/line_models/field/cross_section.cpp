#include "analysis/line_models/field/cross_section.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/line_models/field/image_series.h"
#include "analysis/line_models/field/surface_panels.h"

namespace strav::field {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLightSpeed = 299792458.0;               // m/s
constexpr double kMu0 = 4e-7 * kPi;                        // H/m, as the line models take it
constexpr double kEta0 = kMu0 * kLightSpeed;               // ohm
constexpr double kEps0 = 1.0 / (kMu0 * kLightSpeed * kLightSpeed);  // F/m

// Integral of ln|P - r| over the straight segment from A to B, in closed form.
double logIntegral(double px, double py, double ax, double ay, double bx, double by) {
  const double ex = bx - ax, ey = by - ay;
  const double L = std::sqrt(ex * ex + ey * ey);
  const double tx = ex / L, ty = ey / L;
  const double dx = px - ax, dy = py - ay;
  const double u = dx * tx + dy * ty;
  const double v = std::abs(dx * ty - dy * tx);
  auto F = [v](double xi) {
    const double r2 = xi * xi + v * v;
    const double logPart = r2 > 0 ? 0.5 * xi * std::log(r2) : 0.0;
    const double angle = v > 0 ? v * std::atan(xi / v) : 0.0;
    return logPart - xi + angle;
  };
  return F(L - u) - F(-u);
}

// Gauss-Legendre nodes on [-1, 1] and weights, for the distant images.
struct Rule {
  std::vector<double> x, w;
};
const Rule& gaussRule(int q) {
  static const Rule rules[] = {
      {{0.0}, {2.0}},
      {{-0.5773502691896257, 0.5773502691896257}, {1.0, 1.0}},
      {{-0.7745966692414834, 0.0, 0.7745966692414834},
       {0.5555555555555556, 0.8888888888888888, 0.5555555555555556}},
      {{-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
       {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538}},
      {{-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640},
       {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
        0.2369268850561891}},
      {{-0.9324695142031521, -0.6612093864662645, -0.2386191860831969, 0.2386191860831969,
        0.6612093864662645, 0.9324695142031521},
       {0.1713244923791704, 0.3607615730481386, 0.4679139345726910, 0.4679139345726910,
        0.3607615730481386, 0.1713244923791704}},
  };
  return rules[std::clamp(q, 1, 6) - 1];
}

// ln-potential integral of a panel and of its mirror in the axis, each moved by an image map
// y -> c - y (sign -1) or kept (sign +1), seen from P.
struct Segment {
  double ax, ay, bx, by;
};
double exactPair(const Panel& field, const Segment& s) {
  return logIntegral(field.mx, field.my, s.ax, s.ay, s.bx, s.by);
}

double gaussPair(const Panel& field, const Segment& s, double length, int q) {
  const Rule& rule = gaussRule(q);
  double sum = 0;
  for (std::size_t k = 0; k < rule.x.size(); ++k) {
    const double f = 0.5 * (1.0 + rule.x[k]);
    const double x = s.ax + (s.bx - s.ax) * f, y = s.ay + (s.by - s.ay) * f;
    const double dx = field.mx - x, dy = field.my - y;
    sum += rule.w[k] * 0.5 * std::log(dx * dx + dy * dy);
  }
  return 0.5 * length * sum;
}

// The integral over panel `s` (or its image) of ln r from `field`: closed form when near, Gauss
// when far enough for the rule to hold to about 1e-10 of the integral.
double pairIntegral(const Panel& field, const Segment& s, double length) {
  const double cx = 0.5 * (s.ax + s.bx) - field.mx, cy = 0.5 * (s.ay + s.by) - field.my;
  const double d = std::sqrt(cx * cx + cy * cy);
  if (d > 12.0 * length) return gaussPair(field, s, length, 3);
  if (d > 4.0 * length) return gaussPair(field, s, length, 6);
  return exactPair(field, s);
}

// The distant images (n >= 1, all at least 2 h below the strip) of every panel and its mirror,
// as weighted Gauss points: one flat list, so that the logarithms of a row are taken at once.
struct ImagePoints {
  std::vector<double> x, y, wAir, wSlab;
  std::vector<std::size_t> start;  // panel j owns [start[j], start[j + 1])
};

// Fewest Gauss points whose error on ln r over a panel of length L at distance d >= 2n stays
// below about 1e-12 of the weighted integral.
int gaussPoints(double length, int n, double weight) {
  const double ratio = length / (4.0 * n);
  for (int q = 1; q < 6; ++q) {
    if (std::abs(weight) * std::pow(ratio, 2 * q) / (2 * q + 1) < 1e-11) return q;
  }
  return 6;
}

ImagePoints distantImages(const std::vector<Panel>& panels, const std::vector<double>& slab) {
  ImagePoints out;
  for (const Panel& p : panels) {
    out.start.push_back(out.x.size());
    const std::size_t images = std::max<std::size_t>(slab.size(), 2);
    for (std::size_t n = 1; n < images; ++n) {
      const double a = n < slab.size() ? slab[n] : 0.0;
      const double air = n == 1 ? -1.0 : 0.0;
      const int q = gaussPoints(p.length, static_cast<int>(n), std::max(std::abs(a), std::abs(air)));
      const Rule& rule = gaussRule(q);
      const double shift = 2.0 - 2.0 * static_cast<double>(n);
      for (double sx : {1.0, -1.0}) {
        for (int k = 0; k < q; ++k) {
          const double f = 0.5 * (1.0 + rule.x[static_cast<std::size_t>(k)]);
          const double wk = 0.25 * p.length * rule.w[static_cast<std::size_t>(k)];  // 1/2 of ln r^2
          out.x.push_back(sx * (p.ax + (p.bx - p.ax) * f));
          out.y.push_back(shift - (p.ay + (p.by - p.ay) * f));
          out.wAir.push_back(air * wk);
          out.wSlab.push_back(a * wk);
        }
      }
    }
  }
  out.start.push_back(out.x.size());
  return out;
}

struct Matrices {
  Eigen::MatrixXd air, slab;
};

// Potentials (times 2 pi eps0) at each panel's midpoint from unit charge density on each panel
// and on its mirror: B(i, j) = -(the direct ln integral + the images' weighted ones), for the
// line in vacuum (the ground's image) and on the slab (its images) at once.
Matrices potentialMatrices(const std::vector<Panel>& panels, const std::vector<double>& slab) {
  const auto n = static_cast<Eigen::Index>(panels.size());
  Matrices m{Eigen::MatrixXd(n, n), Eigen::MatrixXd(n, n)};
  const ImagePoints far = distantImages(panels, slab);
  const auto count = static_cast<Eigen::Index>(far.x.size());
  const Eigen::Map<const Eigen::ArrayXd> X(far.x.data(), count), Y(far.y.data(), count);
  const Eigen::Map<const Eigen::ArrayXd> WA(far.wAir.data(), count), WS(far.wSlab.data(), count);
  Eigen::ArrayXd logs(count), la(count), ls(count);
  const bool withSlab = !slab.empty();
  const double mirrorWeight = withSlab ? slab[0] : 0.0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const Panel& f = panels[static_cast<std::size_t>(i)];
    // glibc's log is faster here than Eigen's packet log.
    for (Eigen::Index k = 0; k < count; ++k) {
      const double dx = f.mx - X(k), dy = f.my - Y(k);
      logs(k) = std::log(dx * dx + dy * dy);
    }
    la = logs * WA;
    ls = logs * WS;
    for (Eigen::Index j = 0; j < n; ++j) {
      const Panel& p = panels[static_cast<std::size_t>(j)];
      double direct = 0, mirrorImage = 0;
      for (double sx : {1.0, -1.0}) {
        direct += pairIntegral(f, Segment{sx * p.ax, p.ay, sx * p.bx, p.by}, p.length);
        if (withSlab) {
          mirrorImage += pairIntegral(f, Segment{sx * p.ax, 2.0 - p.ay, sx * p.bx, 2.0 - p.by}, p.length);
        }
      }
      const auto from = static_cast<Eigen::Index>(far.start[static_cast<std::size_t>(j)]);
      const auto size = static_cast<Eigen::Index>(far.start[static_cast<std::size_t>(j) + 1]) - from;
      m.air(i, j) = -(direct + la.segment(from, size).sum());
      m.slab(i, j) = -(direct + mirrorWeight * mirrorImage + ls.segment(from, size).sum());
    }
  }
  return m;
}

// The charge per eps0 of the whole strip at 1 V, from B sigma = 1.
double charge(const std::vector<Panel>& panels, const Eigen::MatrixXd& B) {
  const Eigen::VectorXd sigma = B.partialPivLu().solve(Eigen::VectorXd::Ones(B.rows()));
  double q = 0;
  for (std::size_t j = 0; j < panels.size(); ++j) q += sigma(static_cast<Eigen::Index>(j)) * panels[j].length;
  return 2.0 * 2.0 * kPi * q;  // both halves; the potential was 2 pi eps0 phi
}

}  // namespace

Capacitances solveCapacitances(const CrossSection& s, int panelsPerFace) {
  const std::vector<Panel> panels = halfSurface(s.w / s.h, s.t / s.h, panelsPerFace);
  const std::vector<double> slab = s.Er == 1.0 ? std::vector<double>{} : slabImages(s.Er).weights;
  const Matrices m = potentialMatrices(panels, slab);
  Capacitances c;
  c.C0 = charge(panels, m.air);
  c.C = slab.empty() ? c.C0 : charge(panels, m.slab);
  return c;
}

double solveAirCapacitance(double h, double w, double t, int panelsPerFace,
                           double panelWidthRatio) {
  const int across =
      horizontalPanels(panelWidthRatio > 0 ? panelWidthRatio : w / h, panelsPerFace);
  const std::vector<Panel> panels = halfSurface(w / h, t / h, panelsPerFace, 1.0, across);
  return charge(panels, potentialMatrices(panels, {}).air);
}

FieldSolution solveCrossSection(const CrossSection& s, int panelsPerFace) {
  const Capacitances fine = solveCapacitances(s, panelsPerFace);
  const Capacitances coarse = solveCapacitances(s, panelsPerFace / 2);
  // With panels graded as the cube towards the corners, the differences of successive halvings
  // fall by 6 (few panels) to 8 (order 3, many): extrapolate at 6, and take as the estimate how
  // far the result moves for any ratio from 5 to 8.
  auto extrapolate = [](double f, double c, double ratio) { return f + (f - c) / (ratio - 1.0); };
  const double C = extrapolate(fine.C, coarse.C, kHalvingRatio);
  const double C0 = extrapolate(fine.C0, coarse.C0, kHalvingRatio);
  FieldSolution out;
  out.C_pF_per_m = C * kEps0 * 1e12;
  out.C0_pF_per_m = C0 * kEps0 * 1e12;
  out.eeff = C / C0;
  out.Zo_ohm = kEta0 / std::sqrt(C * C0);
  out.Z01_ohm = kEta0 / C0;
  // The estimate of each capacitance, and of Zo and eeff from them with no cancellation
  // between the two assumed (at t = 0 and high Er their errors nearly cancel in eeff, but not
  // always).
  const double spread = 1.0 / 4.0 - 1.0 / 7.0;
  const double errorC = std::abs(fine.C - coarse.C) * spread / C;
  const double errorC0 = std::abs(fine.C0 - coarse.C0) * spread / C0;
  out.eeff_error = errorC + errorC0;
  out.Zo_error = 0.5 * (errorC + errorC0);
  out.panelsPerFace = panelsPerFace;
  return out;
}

}  // namespace strav::field
