#!/usr/bin/env python3
"""Converged reference solutions of the microstrip cross-section, by two methods independent of
the program's solver (which puts the grounded slab into its Green's function as images):

- a thin strip (t = 0): the spectral-domain Galerkin solve. The strip's charge is expanded in
  Chebyshev polynomials with the edge weight, T_2i(x/a)/sqrt(1 - (x/a)^2), whose Fourier
  transforms are pi a (-1)^i J_2i(k a); the slab enters exactly through its spectral Green's
  function 1/(k (1 + Er coth kh)). The error falls geometrically with the number of terms.
- a thick strip (t > 0): boundary elements in free space with the ground's image, the dielectric
  represented by polarisation charges on its surface (unknowns of their own, out to a thousand
  substrate heights, graded), three panel counts and Aitken's extrapolation.

Writes a CSV (Er, w/h, t/h, Zo, eeff, Z01 and the method's own error estimate) for the unit
tests of the program's solver, which need not run a slow solve:

    /usr/bin/python3 scripts/field_reference.py --rows 60 --out tests/analysis/line_models/field_reference.csv
    /usr/bin/python3 scripts/field_reference.py --one 4.5 0.125 0.01875   # one section
"""
import argparse
import math
import sys

import numpy as np
from scipy import special

MU0 = 4e-7 * math.pi
C0 = 299792458.0
ETA0 = MU0 * C0


# ---------------------------------------------------------------- spectral domain, t = 0
def gauss_panels(lo, hi, period, points=16):
    """Gauss-Legendre nodes and weights on [lo, hi] in panels no longer than `period`."""
    count = max(1, int(math.ceil((hi - lo) / period)))
    x, w = np.polynomial.legendre.leggauss(points)
    edges = np.linspace(lo, hi, count + 1)
    mid = 0.5 * (edges[1:] + edges[:-1])[:, None]
    half = 0.5 * (edges[1:] - edges[:-1])[:, None]
    return (mid + half * x).ravel(), (half * w).ravel()


def spectral_capacitance(Er, u, terms):
    """C/eps0 of a strip of width u (h = 1) on the slab, from `terms` even Chebyshev terms."""
    a = 0.5 * u
    orders = 2 * np.arange(terms)
    L = 30.0  # beyond, the slab's Green's function is 1/((1 + Er) k) to exp(-60)
    period = min(math.pi / a / 2, 0.5)
    k, wk = gauss_panels(0.0, L, period)
    J = special.jv(orders[:, None], k[None, :] * a)  # terms x nodes
    G = 1.0 / (k * (1.0 + Er / np.tanh(k)))
    M = (J * (G * wk)) @ J.T
    # The rest, int_L^inf J J / ((1 + Er) k): the whole integral in closed form (0 off the
    # diagonal, 1/(4i) on it) less the part up to L; the (0, 0) term directly.
    JJk = (J * (wk / k)) @ J.T
    tail = -JJk
    for i in range(1, terms):
        tail[i, i] += 1.0 / (4 * i)
    z, wz = gauss_panels(L * a, max(4000.0, 40 * L * a), math.pi / 2)
    Z = z[-1] + 0.5 * (z[-1] - z[-2])
    j0 = special.j0(z)
    tail[0, 0] = np.sum(wz * j0 * j0 / z) + 1.0 / (math.pi * Z) + math.cos(2 * Z) / (2 * math.pi * Z * Z)
    M += tail / (1.0 + Er)
    sign = (-1.0) ** np.arange(terms)
    M *= math.pi * a * a * np.outer(sign, sign)
    rhs = np.zeros(terms)
    rhs[0] = math.pi * a
    c = np.linalg.solve(M, rhs)
    return math.pi * a * c[0]


def spectral_solution(Er, u):
    """C and C0 (per eps0) converged in the number of terms, and the change of the last step."""
    def converged(eps):
        terms = max(6, int(3 * u) + 6)
        previous = spectral_capacitance(eps, u, terms)
        while True:
            terms = int(terms * 1.5) + 2
            value = spectral_capacitance(eps, u, terms)
            if abs(value / previous - 1) < 1e-10 or terms > 400:
                return value, abs(value / previous - 1)
            previous = value
    C, eC = converged(Er)
    A, eA = converged(1.0)
    return C, A, max(eC, eA)


# ------------------------------------------- boundary elements with interface charges, t > 0
def segment_integrals(px, py, ax, ay, bx, by):
    """For field points P and segments A-B (broadcast): int ln|P - r| ds and the two components
    of int (P - r)/|P - r|^2 ds."""
    ex, ey = bx - ax, by - ay
    L = np.hypot(ex, ey)
    tx, ty = ex / L, ey / L
    dx, dy = px - ax, py - ay
    uu = dx * tx + dy * ty
    vv = dx * ty - dy * tx  # signed distance, normal (ty, -tx)
    av = np.abs(vv)

    def F(xi):
        r2 = xi * xi + vv * vv
        with np.errstate(divide="ignore", invalid="ignore"):
            logp = np.where(r2 > 0, 0.5 * xi * np.log(np.where(r2 > 0, r2, 1.0)), 0.0)
            ang = np.where(av > 0, av * np.arctan(xi / np.where(av > 0, av, 1.0)), 0.0)
        return logp - xi + ang

    logint = F(L - uu) - F(-uu)
    with np.errstate(divide="ignore", invalid="ignore"):
        r1 = uu * uu + vv * vv
        r2 = (uu - L) ** 2 + vv * vv
        along = 0.5 * np.log(np.where(r1 > 0, r1, 1.0) / np.where(r2 > 0, r2, 1.0))
        along = np.where((r1 > 0) & (r2 > 0), along, 0.0)
        # int v/((u - s)^2 + v^2) ds = atan((L - u)/v) + atan(u/v), zero on the segment itself
        perp = np.where(av > 0, np.arctan2(L - uu, av) + np.arctan2(uu, av), 0.0) * np.sign(vv)
    # field direction: along the tangent (P - r has +t component u - s) and the normal
    fx = along * tx + perp * ty
    fy = along * ty - perp * tx
    return logint, fx, fy


def graded(n, power, start_corner, end_corner):
    xi = np.arange(n + 1) / n
    if start_corner and end_corner:
        a, b = xi ** power, (1 - xi) ** power
        return a / (a + b)
    if end_corner:
        return 1 - (1 - xi) ** power
    return xi ** power


def bem_panels(u, T, n):
    """Right halves of the conductor's faces and of the interface beside it (h = 1)."""
    a = 0.5 * u
    cond = []  # (ax, ay, bx, by, on_bottom)
    s = graded(n, 3.0, False, True)
    for i in range(n):
        cond.append((a * s[i], 1.0, a * s[i + 1], 1.0, True))
    m = max(4, n)
    s = graded(m, 3.0, True, True)
    for i in range(m):
        cond.append((a, 1.0 + T * s[i], a, 1.0 + T * s[i + 1], False))
    s = graded(n, 3.0, True, False)
    for i in range(n):
        cond.append((a * (1 - s[i]), 1.0 + T, a * (1 - s[i + 1]), 1.0 + T, False))
    # interface: geometric from a panel as small as the conductor's at the corner out to a
    # thousand heights (or widths), four times as many panels as a face
    scale = max(T, a)
    X = 1000.0 * max(1.0, u)
    d0 = scale / n ** 3
    N = 4 * n
    d = np.concatenate([[0.0], d0 * (X / d0) ** (np.arange(N) / (N - 1))])
    xs = a + d
    inter = [(xs[i], 1.0, xs[i + 1], 1.0, False) for i in range(N)]
    return cond, inter


def bem_capacitance(Er, u, T, n):
    cond, inter = bem_panels(u, T, n)
    K = (Er - 1) / (Er + 1)
    panels = np.array(cond + (inter if K > 0 else []), dtype=float)
    nc = len(cond)
    ax, ay, bx, by = panels[:, 0], panels[:, 1], panels[:, 2], panels[:, 3]
    L = np.hypot(bx - ax, by - ay)
    mx, my = 0.5 * (ax + bx), 0.5 * (ay + by)
    P = (mx[:, None], my[:, None])
    total_log = 0
    total_fy = 0
    # the panel, its mirror in the axis, and the ground's images of both (negative charge)
    for sx, sy, sign in ((1, 1, 1), (-1, 1, 1), (1, -1, -1), (-1, -1, -1)):
        lg, fx, fy = segment_integrals(P[0], P[1], sx * ax[None, :], sy * ay[None, :],
                                       sx * bx[None, :], sy * by[None, :])
        total_log = total_log + sign * lg
        total_fy = total_fy + sign * fy
    N = len(panels)
    A = np.zeros((N, N))
    rhs = np.zeros(N)
    # potential: (1/2 pi) sum sigma (-int ln r) = 1 on the conductor
    A[:nc, :] = -total_log[:nc, :] / (2 * math.pi)
    rhs[:nc] = 1.0
    if N > nc:
        # interface: sigma_i = 2 K E_y from all the others
        A[nc:, :] = -2 * K * total_fy[nc:, :] / (2 * math.pi)
        A[nc:, nc:] += np.eye(N - nc)
    sigma = np.linalg.solve(A, rhs)
    bottom = panels[:nc, 4] > 0
    q = np.sum(sigma[:nc] * L[:nc] * np.where(bottom, Er, 1.0))
    return 2 * q


def bem_solution(Er, u, T):
    """Four panel counts; Aitken's extrapolation of the three finest, and as the estimate its
    change from that of the three coarsest (the differences fall about 3 times a halving)."""
    levels = [32, 64, 128, 256]
    C = [bem_capacitance(Er, u, T, n) for n in levels]
    A = [bem_capacitance(1.0, u, T, n) for n in levels]

    def aitken(v):
        d1, d2 = v[1] - v[0], v[2] - v[1]
        ratio = d1 / d2 if d2 != 0 else float("inf")
        return v[2] + d2 / (ratio - 1) if ratio > 1.2 else v[2]

    def best(v):
        fine, coarse = aitken(v[1:]), aitken(v[:3])
        return fine, abs(fine - coarse) / fine

    c, ec = best(C)
    a, ea = best(A)
    return c, a, ec + ea


def reference(Er, u, T):
    if T == 0:
        C, A, err = spectral_solution(Er, u)
        method = "spectral"
    else:
        C, A, err = bem_solution(Er, u, T)
        method = "bem-interface"
    return ETA0 / math.sqrt(C * A), C / A, ETA0 / A, err, method


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--rows", type=int, default=0)
    p.add_argument("--out")
    p.add_argument("--one", nargs=3, type=float, metavar=("ER", "W/H", "T/H"))
    args = p.parse_args()
    if args.one:
        Zo, eeff, Z01, err, method = reference(*args.one)
        print(f"Zo {Zo:.9g} eeff {eeff:.9g} Z01 {Z01:.9g} estimate {err:.2g} ({method})")
        return 0
    rng = np.random.default_rng(20261225)
    rows = [(4.5, 0.125, 0.01875), (1.0, 1.0, 0.0), (50.0, 20.0, 0.3), (50.0, 0.05, 0.3),
            (1.0, 0.05, 0.0), (50.0, 20.0, 0.0), (2.2, 0.05, 0.0), (12.9, 20.0, 0.1)]
    for i in range(args.rows):
        Er = 1.0 if i % 10 == 9 else float(math.exp(math.log(50.0) * rng.random()))
        u = float(math.exp(math.log(0.05) + math.log(400.0) * rng.random()))
        T = 0.0 if i % 4 == 0 else float(0.3 * rng.random())
        rows.append((round(Er, 6), round(u, 6), round(T, 6)))
    out = open(args.out, "w") if args.out else sys.stdout
    print("# Converged reference cross-sections of scripts/field_reference.py (h = 1):", file=out)
    print("# spectral-domain Galerkin for t = 0, interface boundary elements for t > 0.", file=out)
    print("Er,w_over_h,t_over_h,Zo_ohm,eeff,Z01_ohm,estimate,method", file=out)
    for Er, u, T in rows:
        Zo, eeff, Z01, err, method = reference(Er, u, T)
        print(f"{Er!r},{u!r},{T!r},{Zo:.10g},{eeff:.10g},{Z01:.10g},{err:.2g},{method}", file=out,
              flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
