#!/usr/bin/env python3
"""build/strav match and build/strav fit run as a user runs them, against scikit-rf.

The match: each solution's lengths against a cascade built in scikit-rf (DefinedGammaZ0 lines fed
with the Zc and gamma strav prints, a tee for the shunt stub) and solved there. The fit: synthetic
measurements of an open stub made with scikit-rf's microstrip line (t = 0, below 3 GHz, the open
end as a length extension, noise at -50 dB), the board's Er and tan d back from them.

Usage: match_fit_test.py STRAV CHECK
"""

import cmath
import json
import math
import os
import subprocess
import sys
import tempfile

STRAV = os.path.abspath(sys.argv[1])
failures = []


def run(*args, cwd=None):
    return subprocess.run([STRAV, *args], capture_output=True, text=True, cwd=cwd)


def run_json(*args, cwd=None, status=0):
    done = run(*args, cwd=cwd)
    if done.returncode != status:
        raise AssertionError('%s: status %d: %s' % (' '.join(args), done.returncode, done.stderr))
    return json.loads(done.stdout)


def expect(condition, what):
    if not condition:
        failures.append(what)


def scikit_rf():
    """scikit-rf, or exit 77 (skipped) where it is missing."""
    try:
        import numpy as np
        np.complex = complex  # Debian's scikit-rf 0.15.4 still names these
        np.float = float
        np.int = int
        import skrf
        from skrf.media import DefinedGammaZ0, MLine
        return np, skrf, DefinedGammaZ0, MLine
    except ImportError:
        sys.exit(77)


def lewin_conductance(Zo, eeff, h_mm, f_MHz):
    """The open end's radiation conductance (S) as strav's lossy models put it across the end:
    Lewin's, in Belohoubek and Denlinger's form, 120 pi^2 (h/lambda0)^2 F(eeff)/Zo^2."""
    r = eeff ** 0.5
    F = (eeff + 1) / eeff - (eeff - 1) ** 2 / (2 * eeff * r) * math.log((r + 1) / (r - 1))
    h_lambda = h_mm * f_MHz / 299792.458
    return 120 * math.pi ** 2 * h_lambda ** 2 * F / Zo ** 2


def cascade_reflection(skrf, media_class, f_MHz, Zc, gamma_mm, ZL, z0, d, l, dl, stub, G=0.0):
    """S11 against z0 of the match built in scikit-rf: the load, d mm of line, the stub in shunt
    (its open end with the radiation conductance G)."""
    f = skrf.Frequency(f_MHz, f_MHz, 1, 'mhz')
    m = media_class(frequency=f, Z0=Zc, gamma=gamma_mm * 1e3)
    load = m.load((ZL - Zc) / (ZL + Zc))
    end = (m.load((1 - G * Zc) / (1 + G * Zc)) if G > 0 else m.open()) if stub == 'open' else m.short()
    stub_network = m.line((l + (dl if stub == 'open' else 0)) * 1e-3, 'm') ** end
    built = m.shunt(stub_network) ** m.line(d * 1e-3, 'm') ** load
    s = built.s[0, 0, 0]
    Zin = Zc * (1 + s) / (1 - s)  # the cascade is in the lines' own Zc
    return (Zin - z0) / (Zin + z0)


def solve_in_cascade(reflection, d, l):
    """Newton on the cascade's reflection (real and imaginary part) for d and l, from (d, l)."""
    for _ in range(40):
        g = reflection(d, l)
        h = 1e-6
        gd = (reflection(d + h, l) - g) / h
        gl = (reflection(d, l + h) - g) / h
        det = (gd.real * gl.imag - gl.real * gd.imag)
        step_d = (g.real * gl.imag - gl.real * g.imag) / det
        step_l = (gd.real * g.imag - g.real * gd.imag) / det
        # Damped: halve the step until the reflection falls (a load near the rim is steep).
        scale = 1.0
        while scale > 1e-6 and abs(reflection(d - scale * step_d, l - scale * step_l)) >= abs(g):
            scale /= 2
        d, l = d - scale * step_d, l - scale * step_l
        if abs(step_d) + abs(step_l) < 1e-12 or abs(g) < 1e-13:
            break
    return d, l


LOADS = ['45+j5', '5-j2', '2+j60', '400+j300', '10', '250', '50+j50', '50-j50', '25-j30',
         '1000-j900']


def match_agrees_with_a_scikit_rf_cascade():
    np, skrf, DefinedGammaZ0, _ = scikit_rf()
    for model, extra in (('hjkj', ['--tand', '0.02', '--rough', '1']), ('h75', [])):
        for stub in ('open', 'short'):
            for load in LOADS:
                out = run_json('match', '--model', model, '--load', load, '--f', '2400', '--w', '3',
                               '--Er', '4.3', '--stub', stub, *extra)
                Zc = complex(*out['line']['Zc_ohm'])
                gamma = complex(*out['line']['gamma_per_mm'])
                ZL = complex(out['load']['R_ohm'], out['load']['X_ohm'])
                dl = out['line']['dl_mm']
                # The lossy model's open end radiates.
                G = lewin_conductance(out['line']['Zo_ohm'], out['line']['eeff'], out['h_mm'],
                                      2400) if model == 'hjkj' else 0.0
                expect(len(out['solutions']) == 2, '%s %s %s: %r' % (model, stub, load, out))
                for s in out['solutions']:
                    reflection = lambda d, l: cascade_reflection(
                        skrf, DefinedGammaZ0, 2400, Zc, gamma, ZL, 50, d, l, dl, stub, G)
                    at_ours = abs(reflection(s['d_mm'], s['l_mm']))
                    expect(at_ours < 1e-3, '%s %s %s: the cascade at our lengths: %g dB' %
                           (model, stub, load, 20 * math.log10(at_ours)))
                    # Solved in the cascade from 0.5 % off, the lengths come back within 0.1 %.
                    d, l = solve_in_cascade(reflection, s['d_mm'] * 1.005, s['l_mm'] * 1.005)
                    for ours, theirs, name in ((s['d_mm'], d, 'd'), (s['l_mm'], l, 'l')):
                        expect(abs(ours - theirs) <= 1e-3 * max(abs(theirs), 1e-3),
                               '%s %s %s: %s %r here, %r in the cascade' %
                               (model, stub, load, name, ours, theirs))
                    expect(s['S11_dB'] < -60, '%s %s %s: %r' % (model, stub, load, s))
                    expect(s['bw10_MHz'] >= s['bw20_MHz'] > 0, '%s %s %s: %r' % (model, stub, load, s))


def match_reads_the_load_from_a_file():
    # The same load as a Touchstone file (GHz, MA, against 75 ohm): the same solutions at f, the
    # bandwidths scanned over the file's band.
    ZL = complex(25, -30)
    g = (ZL - 75) / (ZL + 75)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'load.s1p'), 'w') as f:
            f.write('! a constant load\n# GHz S MA R 75\n')
            for k in range(21):
                f.write('%r %r %r\n' % (1.5 + 0.1 * k, abs(g), math.degrees(cmath.phase(g))))
        from_file = run_json('match', '--model', 'hjkj', '--load-s1p', 'load.s1p', '--f', '2400',
                             cwd=folder)
        constant = run_json('match', '--model', 'hjkj', '--load', '25-j30', '--f', '2400')
        expect(from_file['scan_MHz'] == [1500, 3500], 'scan: %r' % from_file['scan_MHz'])
        for a, b in zip(from_file['solutions'], constant['solutions']):
            expect(abs(a['d_mm'] - b['d_mm']) < 1e-9 and abs(a['l_mm'] - b['l_mm']) < 1e-9,
                   'file %r, constant %r' % (a, b))
        outside = run('match', '--load-s1p', 'load.s1p', '--f', '1000', cwd=folder)
        expect(outside.returncode == 2 and 'outside the load file\'s band, 1500 to 3500 MHz'
               in outside.stderr, outside.stderr)
        with open(os.path.join(folder, 'bad.s1p'), 'w') as f:
            f.write('# MHz S RI R 50\n1000 0.1 0.2\n1100 0.1\n')
        bad = run('match', '--load-s1p', 'bad.s1p', '--f', '1000', cwd=folder)
        expect(bad.returncode == 2 and 'bad.s1p: line 3: a one-port data line holds 3 numbers'
               in bad.stderr, bad.stderr)


def match_says_what_it_cannot_do():
    cases = [
        (['--load', '0-j30'], 1, 'cannot be matched', 'the load reflects everything'),
        (['--load', '50', '--Zo', '50', '--z0', '50'], 0, 'already matched', 'the load is already matched'),
        (['--load', '60', '--z0', '10'], 1, 'no solution', 'no solution'),
    ]
    for args, status, case, message in cases:
        out = run_json('match', '--f', '1000', *args, status=status)
        expect(out['case'] == case and out['message'].startswith(message) and out['solutions'] == [],
               '%r: %r' % (args, out))
    for args, says in ((['--load', '25-j30'], '--f MHZ is required'),
                       (['--f', '1000'], 'give the load once'),
                       (['--f', '1000', '--load', '25-jx'], 'not an impedance'),
                       (['--f', '1000', '--load', '25', '--stub', 'half'], '--stub: open or short'),
                       (['--f', '1000', '--load', '25', '--tand', '0.02'], 'need a lossy model')):
        done = run('match', *args)
        expect(done.returncode == 2 and says in done.stderr, '%r: %s' % (args, done.stderr))


def match_draws_its_smith_chart():
    with tempfile.TemporaryDirectory() as folder:
        run_json('match', '--model', 'hjkj', '--load', '25-j30', '--f', '1000', '--smith', 'm.svg',
                 cwd=folder)
        svg = open(os.path.join(folder, 'm.svg')).read()
        for text in ('load 25 - j30 ohm', 'stub 1: d =', 'stub 2: d =', 'matched', 'model hjkj'):
            expect(text in svg, 'the chart lacks %r' % text)


def synthetic_stub(np, skrf, DefinedGammaZ0, MLine, folder, name, Er, tand, w, h, l, feed, low, high, seed):
    """An open stub measured at the end of `feed` mm of its strip, from scikit-rf's microstrip at
    t = 0, its open end as the extension strav's model gives and radiating as Lewin's; noise at
    -50 dB."""
    dl = run_json('line', '--model', 'hjkj', '--Er', repr(Er), '--h', repr(h), '--t', '0',
                  '--w', repr(w), '--f', repr(0.5 * (low + high)))['dl_mm']
    freq = skrf.Frequency(low, high, 501, 'mhz')
    mline = MLine(frequency=freq, z0=50, w=w * 1e-3, h=h * 1e-3, t=0, ep_r=Er, tand=tand,
                  rho=1.72e-8, rough=0, diel='frequencyinvariant', disp='kirschningjansen')
    # MLine gives the lossless line's Zo(f) beside its lossy gamma; the lossy line's own Zc follows
    # from R = 2 alpha_c Zo and G = 2 alpha_d / Zo (the textbook line), so that the off-resonance
    # phase does not pull tan d.
    Zo, beta = np.real(mline.Z0_f), mline.beta_phase
    Z0 = Zo * np.sqrt((2 * mline.alpha_conductor + 1j * beta) / (2 * mline.alpha_dielectric + 1j * beta))
    m = DefinedGammaZ0(frequency=freq, Z0=Z0, gamma=mline.gamma)
    # The open end radiates, as on strav's lossy models (Lewin's conductance at each frequency).
    eeff = np.real(mline.ep_reff_f)
    r = np.sqrt(eeff)
    F = (eeff + 1) / eeff - (eeff - 1) ** 2 / (2 * eeff * r) * np.log((r + 1) / (r - 1))
    G = 120 * math.pi ** 2 * (h * freq.f / 1e6 / 299792.458) ** 2 * F / Zo ** 2
    end = m.load((1 - G * Z0) / (1 + G * Z0))
    stub = m.line(feed * 1e-3, 'm') ** m.line((l + dl) * 1e-3, 'm') ** end
    # The media's ports are in its own Zc(f): S11 against 50 ohm from the impedance.
    s = stub.s[:, 0, 0]
    Z = Z0 * (1 + s) / (1 - s)
    s50 = (Z - 50) / (Z + 50)
    rng = np.random.default_rng(seed)
    sigma = 10 ** (-50 / 20) / math.sqrt(2)
    s50 = s50 + sigma * (rng.standard_normal(len(s50)) + 1j * rng.standard_normal(len(s50)))
    path = os.path.join(folder, name)
    with open(path, 'w') as f:
        f.write('! synthetic: scikit-rf MLine, t = 0\n# MHz S RI R 50\n')
        for fi, si in zip(freq.f / 1e6, s50):
            f.write('%.6f %.12f %.12f\n' % (fi, si.real, si.imag))
    return path


def fit_finds_the_board_of_a_scikit_rf_stub():
    np, skrf, DefinedGammaZ0, MLine = scikit_rf()
    cases = [  # Er, tand, w, h, l, feed, band
        (4.3, 0.02, 3.0, 1.6, 50.0, 0.0, 400, 2900),
        (3.55, 0.008, 1.8, 0.8, 30.0, 10.0, 800, 2900),
        (2.2, 0.001, 2.4, 0.787, 40.0, 0.0, 500, 2000),
    ]
    with tempfile.TemporaryDirectory() as folder:
        for k, (Er, tand, w, h, l, feed, low, high) in enumerate(cases):
            path = synthetic_stub(np, skrf, DefinedGammaZ0, MLine, folder, 'stub%d.s1p' % k, Er, tand, w, h, l,
                                  feed, low, high, seed=k + 1)
            out = run_json('fit', '--s1p', path, '--n', '1', '--w1', repr(w), '--l', repr(l),
                           '--C', '0', '--fringing', '--h', repr(h), '--t', '0',
                           '--feed-l', repr(feed), '--Er', '4', '--tand', '0.01')
            fit = out['fit']
            expect(abs(fit['Er']['value'] - Er) <= 0.003 * Er,
                   'case %d: Er %r, truth %r' % (k, fit['Er'], Er))
            expect(abs(fit['tand']['value'] - tand) <= 0.1 * tand,
                   'case %d: tand %r, truth %r' % (k, fit['tand'], tand))
            expect(fit['Er']['sigma'] > 0 and fit['tand']['sigma'] > 0, 'case %d: %r' % (k, fit))
            expect(low < out['fres_MHz'] < high and out['Q'] > 0, 'case %d: %r' % (k, out))
            expect(out['data']['fres_MHz'] is not None, 'case %d: %r' % (k, out['data']))
            keys = list(out)
            expect(keys[:2] == ['version', 'model'] and keys[-4:] == ['fit', 'residual', 'fres_MHz', 'Q'],
                   'case %d: the shape %r' % (k, keys))


def fit_says_what_it_cannot_do():
    np, skrf, DefinedGammaZ0, MLine = scikit_rf()
    with tempfile.TemporaryDirectory() as folder:
        path = synthetic_stub(np, skrf, DefinedGammaZ0, MLine, folder, 'stub.s1p', 4.3, 0.02, 3.0, 1.6, 50.0, 0.0,
                              1200, 2000, seed=3)
        common = ['--s1p', path, '--n', '1', '--w1', '3', '--l', '50', '--C', '0', '--fringing']
        done = run('fit', *common)
        expect(done.returncode == 1 and
               "no series resonance in the file's band, 1200 to 2000 MHz" in done.stderr,
               'outside the band: %d %s' % (done.returncode, done.stderr))
        path = synthetic_stub(np, skrf, DefinedGammaZ0, MLine, folder, 'one.s1p', 4.3, 0.02, 3.0, 1.6, 50.0, 0.0,
                              500, 1500, seed=4)
        common = ['--s1p', path, '--n', '1', '--w1', '3', '--l', '50', '--C', '0', '--fringing']
        for args, says in ((['--model', 'h75'], 'the h75 model computes no loss'),
                           (['--fit', 'Er,tand,rough'], 'holds one resonance of the stub'),
                           (['--fit', 'Er,mu'], '--fit: "mu" is none of Er, tand and rough')):
            done = run('fit', *common, *args)
            expect(done.returncode == 2 and says in done.stderr, '%r: %s' % (args, done.stderr))
        out = run_json('fit', *common, '--model', 'h75', '--fit', 'Er', '--plot', 'fit.svg',
                       cwd=folder)
        expect(abs(out['fit']['Er']['value'] - 4.3) < 0.05 and out['Q'] is None, 'h75: %r' % out)
        expect('</svg>' in open(os.path.join(folder, 'fit.svg')).read(), 'the plot')


CHECKS = {f.__name__: f for f in (match_agrees_with_a_scikit_rf_cascade,
                                   match_reads_the_load_from_a_file, match_says_what_it_cannot_do,
                                   match_draws_its_smith_chart,
                                   fit_finds_the_board_of_a_scikit_rf_stub,
                                   fit_says_what_it_cannot_do)}

if __name__ == '__main__':
    CHECKS[sys.argv[2]]()
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)
