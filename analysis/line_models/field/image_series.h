#pragma once
// The grounded dielectric slab seen from the air above it, as a finite set of line-charge images.
//
// A line charge q at height y' >= h above a slab of permittivity Er and height h on a ground plane
// has, in the air, the potential of q itself and of its reflection Gamma(k) in the spectral
// domain, Gamma = (1 - Er coth kh)/(1 + Er coth kh) = -(K + x)/(1 + K x) with K = (Er-1)/(Er+1)
// and x = exp(-2kh). Each power x^n is an image line charge at y = 2h - 2nh - y'. The power series
// of Gamma converges as K^n, hundreds of images at Er = 50; instead Gamma is interpolated by a
// polynomial in x at Chebyshev-Lobatto points of [0, 1], which converges geometrically whatever
// Er (the pole at x = -1/K stays a unit away). The interpolant is exact at x = 0 (the mirror
// image -K, which matters where the charge touches the interface) and at x = 1 (the images
// together carry -q, so the potential stays bounded far away).

#include <vector>

namespace strav::field {

struct SlabImages {
  /// a[n] multiplies the image at y = 2h - 2nh - y' (n = 0 the mirror in the interface).
  std::vector<double> weights;
  /// max |Gamma - interpolant| over [0, 1], measured on a fine grid.
  double interpolationError = 0;
};

/// The images of the slab of permittivity Er, with the fewest weights whose interpolation error
/// lies below `tolerance`.
SlabImages slabImages(double Er, double tolerance = 1e-9);

/// Gamma(x) = -(K + x)/(1 + K x).
double slabReflection(double Er, double x);

}  // namespace strav::field
