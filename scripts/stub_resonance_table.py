#!/usr/bin/python3
"""The open stub's resonance and Q in docs/accuracy.md: build/strav calc --resonance on both line
models, against the same stub built from scikit-rf's microstrip line (Hammerstad-Jensen with
Kirschning-Jansen dispersion, its own losses), whose input impedance is searched for the zero of
its reactance on a fine grid.

  scripts/stub_resonance_table.py [--strav build/strav]

Run with Debian's python3 (scikit-rf 0.15 is a Debian package); without scikit-rf the columns of
the reference are left out.
"""

import argparse
import json
import subprocess
import warnings

ER, H_MM, L_MM = 4.5, 1.6, 10
WIDTHS_MM = (0.2, 1, 3)
TAND = 0.02
RHO = 1.72e-8


def calc(strav, *args):
    out = subprocess.run([strav, "calc", "--n", "1", "--l", str(L_MM), "--C", "0", "--resonance",
                          *args], capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def reference(w_mm, t_um, tand, rho, fres_guess_MHz):
    """fres (MHz) and Q of the open stub (no open-end extension) on scikit-rf's line."""
    import numpy as np
    for name, kind in [("complex", complex), ("float", float), ("int", int)]:
        if not hasattr(np, name):
            setattr(np, name, kind)  # Debian's scikit-rf 0.15 still names these
    import skrf
    from skrf.media import MLine
    f = np.linspace(0.97 * fres_guess_MHz, 1.03 * fres_guess_MHz, 60001) * 1e6
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        # Its conductor loss needs a thickness: 1e-12 m stands for t = 0, where its thickness
        # correction (wrong in this version) does nothing.
        line = MLine(frequency=skrf.Frequency.from_f(f, unit="hz"), w=w_mm * 1e-3, h=H_MM * 1e-3,
                     t=max(t_um * 1e-6, 1e-12), ep_r=ER, mu_r=1, rho=rho, tand=tand, rough=0,
                     diel="frequencyinvariant", disp="kirschningjansen")
        z = (line.line(L_MM * 1e-3, "m") ** line.open()).z[:, 0, 0]
    x = z.imag
    k = int(np.where((x[:-1] < 0) & (x[1:] >= 0))[0][0])
    share = -x[k] / (x[k + 1] - x[k])
    fres = f[k] + share * (f[k + 1] - f[k])
    r = z.real[k] + share * (z.real[k + 1] - z.real[k])
    slope = (x[k + 1] - x[k]) / (f[k + 1] - f[k])
    return fres / 1e6, fres * slope / (2 * r) if r > 0 else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--strav", default="build/strav")
    strav = parser.parse_args().strav
    try:
        reference(3, 0, 0, RHO, 4000)
        have_reference = True
    except ImportError:
        have_reference = False

    print(f"Open stub, l = {L_MM} mm, n = 1, Er = {ER}, h = {H_MM} mm; copper (rho {RHO}), "
          f"tan d {TAND} where said.\n")
    print("| w mm | t um | fringing | h75 fres | hjkj fres, lossless | hjkj fres, Cu + tan d "
          "| hjkj Q, Cu | hjkj Q, Cu + tan d |" + (" scikit-rf fres | scikit-rf Q | Q diff % |"
                                                    if have_reference else ""))
    print("|---" * (8 + 3 * have_reference) + "|")
    for t in (0, 30):
        for w in WIDTHS_MM:
            for fringing in ([], ["--fringing"]):
                base = ["--w1", str(w), "--t", str(t), *fringing]
                h75 = calc(strav, *base)
                hjkj = ["--model", "hjkj", *base]
                lossless = calc(strav, *hjkj, "--rho", "0")
                copper = calc(strav, *hjkj)
                lossy = calc(strav, *hjkj, "--tand", str(TAND))
                row = (f"| {w} | {t} | {'on' if fringing else 'off'} | {h75['fres_MHz']:.2f} "
                       f"| {lossless['fres_MHz']:.2f} | {lossy['fres_MHz']:.2f} | {copper['Q']:.1f} "
                       f"| {lossy['Q']:.2f} |")
                if have_reference:
                    if t == 0 and not fringing:
                        fres, q = reference(w, t, TAND, RHO, lossy["fres_MHz"])
                        row += (f" {fres:.2f} | {q:.2f} | {100 * (lossy['Q'] - q) / q:+.2f} |")
                    else:
                        row += " | | |"
                print(row)


if __name__ == "__main__":
    main()
