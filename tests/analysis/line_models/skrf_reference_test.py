#!/usr/bin/env python3
"""strav line --model hjkj against scikit-rf's MLine (Debian's 0.15.4), an implementation of the
same Hammerstad-Jensen and Kirschning-Jansen formulas written by others.

Compared at t = 0: that version's thickness correction takes the metal thickness in metres where
the formula wants it normalised to h. Its Zo(f) is not compared: one bracket of its R8 (Jansen-
Kirschning 1983) encloses the wrong terms. Usage: skrf_reference_test.py STRAV CHECK
(exit 77: scikit-rf is missing).
"""

import json
import subprocess
import sys
import warnings

try:
    import numpy as np
    # scikit-rf 0.15.4 still uses the aliases that Debian's numpy has dropped.
    np.complex = complex
    np.float = float
    np.int = int
    warnings.filterwarnings('ignore')
    import skrf
    from skrf.media import MLine
except ImportError:
    print('scikit-rf is not installed')
    sys.exit(77)

STRAV = sys.argv[1]
H_MM = 1.6
SUBSTRATES = (1.0, 2.2, 4.5, 9.8)
WIDTHS_MM = (0.05, 0.2, 1.0, 3.0, 10.0, 40.0)
# The same formulas: both sides agree to the 9th digit, apart from eta0 (CODATA mu0 there,
# 4e-7 pi here: 5e-10). The tolerance the accuracy notes promise is 0.1 %; we hold 1e-6.
TOLERANCE = 1e-6


def line(Er, w, f, **extra):
    args = [STRAV, 'line', '--model', 'hjkj', '--Er', repr(Er), '--h', repr(H_MM), '--t', '0',
            '--w', repr(w), '--f', repr(f)]
    for key, value in extra.items():
        args += ['--' + key, repr(value)]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def mline(Er, w, f_MHz, tand=0.0, rho=1.72e-8):
    frequency = skrf.Frequency(f_MHz, f_MHz, 1, 'MHz')
    return MLine(frequency=frequency, w=w * 1e-3, h=H_MM * 1e-3, t=0, ep_r=Er, tand=tand,
                 rho=rho, rough=0, diel='frequencyinvariant', disp='kirschningjansen')


failures = []


def expect_close(what, ours, theirs, tolerance=TOLERANCE):
    if not abs(ours / theirs - 1) <= tolerance:
        failures.append('%s: strav %.9g, scikit-rf %.9g (%.2g relative)' %
                        (what, ours, theirs, ours / theirs - 1))


def static_zo_and_eeff():
    # At 1 MHz dispersion is below 1e-6 of eeff; skrf's Z0 is the static one at every f.
    for Er in SUBSTRATES:
        for w in WIDTHS_MM:
            ours = line(Er, w, 1)
            theirs = mline(Er, w, 1)
            where = 'Er %g w %g mm' % (Er, w)
            expect_close(where + ' Zo', ours['Zo_ohm'], float(np.real(theirs.Z0[0])))
            expect_close(where + ' eeff', ours['eeff'], float(np.real(theirs.ep_reff_f[0])))


def dispersive_eeff():
    for Er in SUBSTRATES[1:]:
        for w in WIDTHS_MM:
            for f in (1000, 5000, 10000, 20000):
                ours = line(Er, w, f)
                theirs = mline(Er, w, f)
                expect_close('Er %g w %g mm f %g MHz eeff' % (Er, w, f), ours['eeff'],
                             float(np.real(theirs.ep_reff_f[0])))


def losses():
    # At 10 MHz, where their Zo(f) and static eeff in the loss formulas equal our Zo(f) and
    # eeff(f) within 1e-5 (at 100 MHz a 40 mm strip has dispersed by 3e-4 already). Their dielectric is complex (Er (1 - j tand)), which moves eeff by
    # tand^2: with tand = 0.005 that is 3e-5; 1e-4 holds both.
    for Er in SUBSTRATES[1:]:
        for w in WIDTHS_MM[1:]:
            ours = line(Er, w, 10, tand=0.005)
            theirs = mline(Er, w, 10, tand=0.005)
            db = 20 / np.log(10)
            where = 'Er %g w %g mm' % (Er, w)
            expect_close(where + ' alpha_c', ours['alpha_c_dB_m'],
                         db * float(np.real(theirs.alpha_conductor[0])), 1e-4)
            expect_close(where + ' alpha_d', ours['alpha_d_dB_m'],
                         db * float(np.real(theirs.alpha_dielectric[0])), 1e-4)


CHECKS = {f.__name__: f for f in (static_zo_and_eeff, dispersive_eeff, losses)}

if __name__ == '__main__':
    CHECKS[sys.argv[2]]()
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)
