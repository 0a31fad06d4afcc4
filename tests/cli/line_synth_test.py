#!/usr/bin/env python3
"""build/strav line and build/strav synth run as a user runs them.

Usage: line_synth_test.py STRAV CHECK
"""

import json
import math
import struct
import subprocess
import sys

STRAV = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([STRAV, *args], capture_output=True, text=True)


def run_json(*args):
    done = run(*args)
    if done.returncode != 0:
        raise AssertionError('%s: status %d: %s' % (' '.join(args), done.returncode, done.stderr))
    return json.loads(done.stdout)


def single(x):
    """x rounded to single precision, as the screen's model stores it."""
    return struct.unpack('f', struct.pack('f', x))[0]


def shortest_single(x):
    """The shortest decimal that reads back to the single x, as a number."""
    for digits in range(1, 10):
        text = '%.*g' % (digits, x)
        if single(float(text)) == x:
            return float(text)
    return x


def expect(condition, what):
    if not condition:
        failures.append(what)


def h75_matches_calc():
    # The screen's model through `strav line` is `strav calc --n 1` at that width, bit for bit:
    # every regime of the model (narrow correction up to w/h 0.16, narrow pair to w/h 1, wide),
    # other substrates, and t = 0 (the screen's zero guard).
    cases = [('4.5', '1.6', '30', w) for w in ('0.05', '0.2', '1', '1.6', '3', '10', '40')]
    cases += [('4.5', '1', '30', '0.16'), ('2.2', '0.787', '17', '2.4'),
              ('9.8', '0.635', '5', '0.6'), ('4.5', '1.6', '0', '1'), ('1', '1', '35', '2')]
    for Er, h, t, w in cases:
        line = run_json('line', '--Er', Er, '--h', h, '--t', t, '--w', w)
        calc = run_json('calc', '--n', '1', '--Er', Er, '--h', h, '--t', t, '--w1', w)
        for ours, theirs in (('Zo_ohm', 'Zo_ohm'), ('eeff', 'eeff'), ('vf', 'vf'),
                             ('dl_mm', 'dl_mm')):
            # The same single, written as that single's shortest decimal.
            expect(single(line[ours]) == single(calc[theirs]) and
                   line[ours] == shortest_single(single(line[ours])),
                   'Er %s h %s t %s w %s: line %s %r, calc %s %r' %
                   (Er, h, t, w, ours, line[ours], theirs, calc[theirs]))


def line_reports_every_field():
    fields = ('version', 'model', 'Zo_ohm', 'eeff', 'vf', 'lambda_g_mm', 'dl_mm', 'alpha_c_dB_m',
              'alpha_d_dB_m', 'warnings')
    default = run_json('line')
    expect(default['model'] == 'h75', 'the default model is h75: %r' % default['model'])
    expect((default['Er'], default['t_um'], default['w_mm'], default['f_MHz']) == (4.5, 30, 1, 144),
           'the screen\'s defaults: %r' % default)
    for model in ('h75', 'hjkj'):
        out = run_json('line', '--model', model, '--tand', '0.02', '--rough', '1', '--f', '1296')
        for field in fields:
            expect(field in out, '%s: no %s in %r' % (model, field, out))
        for field in fields[2:-1]:
            expect(isinstance(out.get(field), float) and math.isfinite(out[field]),
                   '%s: %s = %r' % (model, field, out.get(field)))
        expect(out['alpha_c_dB_m'] > 0 and out['alpha_d_dB_m'] > 0, '%s: losses %r' % (model, out))
        expect(out['warnings'] == [], '%s: warnings in range: %r' % (model, out['warnings']))
        # lambda_g is the free-space wavelength times vf (the screen's c = 300000 mm MHz in h75)
        c = 300000 if model == 'h75' else 299792.458
        vf = single(out['vf']) if model == 'h75' else out['vf']  # h75 holds vf as a single
        expect(abs(out['lambda_g_mm'] / (c / 1296 * vf) - 1) < 1e-12,
               '%s: lambda_g %r' % (model, out))
    # A lossless conductor and dielectric.
    out = run_json('line', '--model', 'hjkj', '--rho', '0')
    expect(out['alpha_c_dB_m'] == 0 and out['alpha_d_dB_m'] == 0, 'lossless: %r' % out)
    # hjkj disperses: eeff at 10 GHz above that at 1 MHz; h75 knows no frequency.
    low = run_json('line', '--model', 'hjkj', '--w', '3', '--f', '1')
    high = run_json('line', '--model', 'hjkj', '--w', '3', '--f', '10000')
    expect(high['eeff'] > low['eeff'] + 0.2, 'dispersion: %r %r' % (low['eeff'], high['eeff']))
    expect(run_json('line', '--f', '1')['eeff'] == run_json('line', '--f', '10000')['eeff'],
           'h75 does not disperse')
    # The --opt=value form.
    expect(run_json('line', '--w=3')['w_mm'] == 3, '--w=3')
    # The field solver reports its own error estimate, small and positive; the closed forms none.
    field = run_json('line', '--model', 'field', '--w', '0.2', '--f', '1')
    for key in ('Zo_static_error', 'eeff_static_error'):
        expect(0 < field.get(key, 0) < 1e-4, 'field: %s = %r' % (key, field.get(key)))
        expect(key not in run_json('line', '--model', 'hjkj'), 'hjkj has no %s' % key)


def line_warns_outside_the_range():
    out = run_json('line', '--h', '1', '--w', '25')
    expect(out['warnings'] == ['w/h = 25 lies outside 0.05..20 for h75'], repr(out['warnings']))
    out = run_json('line', '--model', 'hjkj', '--Er', '25', '--f', '1000')
    expect(len(out['warnings']) == 2 and all('Er = 25' in w for w in out['warnings']),
           repr(out['warnings']))
    out = run_json('line', '--model', 'hjkj', '--t', '0', '--f', '1000')
    expect(any('skin depths' in w for w in out['warnings']), repr(out['warnings']))


def synth_round_trip():
    for model in ('h75', 'hjkj'):
        for f in ('144', '2400'):
            for target in ('25', '50', '75', '100'):
                out = run_json('synth', '--model', model, '--Zo', target, '--f', f)
                again = run_json('line', '--model', model, '--f', f, '--w', repr(out['w_mm']))
                expect(abs(again['Zo_ohm'] / float(target) - 1) <= 1e-6,
                       '%s f %s Zo %s: w %r gives %r' % (model, f, target, out['w_mm'],
                                                        again['Zo_ohm']))
                expect(again['Zo_ohm'] == out['Zo_ohm'] and again['eeff'] == out['eeff'],
                       '%s: synth and line disagree: %r %r' % (model, out, again))
                expect(isinstance(out['steps'], int) and 0 < out['steps'] <= 200, repr(out))
                expect('l_mm' not in out, 'l_mm without --deg: %r' % out)
    out = run_json('synth', '--model', 'hjkj', '--Zo', '50', '--deg', '90', '--f', '1000')
    expect(abs(out['l_mm'] - out['lambda_g_mm'] / 4) < 1e-9 * out['l_mm'], 'quarter wave %r' % out)


def synth_unreachable_target():
    for model in ('h75', 'hjkj'):
        for target in ('500', '0.5'):
            done = run('synth', '--model', model, '--Zo', target)
            expect(done.returncode == 1, '%s Zo %s: status %d' % (model, target, done.returncode))
            expect(done.stdout == '', '%s Zo %s: output %r' % (model, target, done.stdout))
            expect('no width gives Zo = %s ohm' % target in done.stderr and 'w/h from' in done.stderr,
                   '%s Zo %s: message %r' % (model, target, done.stderr))
    # h75 changes its equation pair at w = h: its Zo jumps from 69.27 to 69.05 ohm there, and a
    # target between has no width (hjkj is continuous and reaches it).
    done = run('synth', '--Zo', '69.15')
    expect(done.returncode == 1 and done.stdout == '' and
           'jumps from 69.2691 to 69.05' in done.stderr and 'w/h = 1' in done.stderr,
           'h75 jump: %d %r' % (done.returncode, done.stderr))
    expect(run('synth', '--model', 'hjkj', '--Zo', '69.15').returncode == 0, 'hjkj 69.15 ohm')


def bad_inputs_are_usage_errors():
    bad = [
        ('line', '--Er', '0.99'), ('line', '--h', '0'), ('line', '--h', '-1'),
        ('line', '--w', '0'), ('line', '--w', '-2'), ('line', '--f', '0'), ('line', '--f', '-5'),
        ('line', '--t', '-1'), ('line', '--tand', '-0.01'), ('line', '--rho', '-1e-8'),
        ('line', '--rough', '-1'), ('line', '--w', 'abc'), ('line', '--w', '1mm'),
        ('line', '--w', ''), ('line', '--w'), ('line', '--model', 'h76'), ('line', '--bogus', '1'),
        ('line', '--model', 'hjkj', '--Er', '0'), ('line', '--model', 'hjkj', '--w', '1e999'),
        ('line', '--h', '1e39'), ('line', '--Zo', '50'),
        ('synth',), ('synth', '--Zo', '0'), ('synth', '--Zo', '-50'), ('synth', '--Zo', 'x'),
        ('synth', '--Zo', '50', '--deg', '0'), ('synth', '--Zo', '50', '--deg', '-90'),
        ('synth', '--Zo', '50', '--w', '1'), ('synth', '--Zo', '50', '--t', '-3'),
        ('synth', '--model', 'hjkj', '--Zo', '50', '--f', '0'),
    ]
    for args in bad:
        done = run(*args)
        where = ' '.join(args)
        expect(done.returncode == 2, '%s: status %d' % (where, done.returncode))
        expect(done.stdout == '', '%s: output %r' % (where, done.stdout))
        # One line that names the mistake and points at the help, not the help itself.
        expect(done.stderr.startswith('strav %s: ' % args[0]) and done.stderr.count('\n') == 1
               and done.stderr.endswith('(strav %s --help lists the options)\n' % args[0])
               and 'usage:' not in done.stderr, '%s: message %r' % (where, done.stderr))
        expect('nan' not in done.stderr.lower(), '%s: %r' % (where, done.stderr))
    # The program's number syntax: D exponents and blanks around the number.
    expect(run_json('line', '--w', ' 1D0 ')['w_mm'] == 1, 'the D exponent')
    for command in ('line', 'synth'):
        for help in ('--help', '-h'):
            done = run(command, help)
            expect(done.returncode == 0 and 'usage: strav %s' % command in done.stdout,
                   command + ' ' + help)


CHECKS = {f.__name__: f for f in (h75_matches_calc, line_reports_every_field,
                                  line_warns_outside_the_range, synth_round_trip,
                                  synth_unreachable_target, bad_inputs_are_usage_errors)}

if __name__ == '__main__':
    CHECKS[sys.argv[2]]()
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)
