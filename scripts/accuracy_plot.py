#!/usr/bin/env python3
"""The figures of docs/accuracy.md: eeff(f) of both line models as an SVG plot, and the tables of
Zo, eeff, dispersion and losses, all computed by build/strav line.

  scripts/accuracy_plot.py [--strav build/strav] [--svg docs/accuracy-eeff.svg] [--tables]
"""

import argparse
import json
import subprocess
import sys

ER, H_MM = 4.5, 1.6
WIDTHS_MM = (0.2, 1, 3)
THICKNESSES_UM = (30, 0)
FREQUENCIES_MHZ = (1, 1000, 2000, 5000, 10000)


def line(strav, model, w, t, f, **extra):
    args = [strav, 'line', '--model', model, '--Er', str(ER), '--h', str(H_MM), '--t', str(t),
            '--w', str(w), '--f', str(f)]
    for key, value in extra.items():
        args += ['--' + key, str(value)]
    return json.loads(subprocess.run(args, capture_output=True, text=True, check=True).stdout)


def tables(strav):
    out = []
    out.append('| w mm | t um | h75 Zo | h75 eeff | hjkj Zo | hjkj eeff | Zo diff % | eeff diff % |')
    out.append('|---|---|---|---|---|---|---|---|')
    for t in THICKNESSES_UM:
        for w in WIDTHS_MM:
            a = line(strav, 'h75', w, t, 1)
            b = line(strav, 'hjkj', w, t, 1)
            out.append('| %g | %g | %.3f | %.4f | %.3f | %.4f | %+.2f | %+.2f |' %
                       (w, t, a['Zo'], a['eeff'], b['Zo'], b['eeff'],
                        100 * (b['Zo'] / a['Zo'] - 1), 100 * (b['eeff'] / a['eeff'] - 1)))
    out.append('')
    out.append('| w mm | t um | ' + ' | '.join('eeff %g MHz' % f for f in FREQUENCIES_MHZ) +
               ' | ' + ' | '.join('Zo %g MHz' % f for f in FREQUENCIES_MHZ) + ' |')
    out.append('|---|---|' + '---|' * (2 * len(FREQUENCIES_MHZ)))
    for t in THICKNESSES_UM:
        for w in WIDTHS_MM:
            rows = [line(strav, 'hjkj', w, t, f) for f in FREQUENCIES_MHZ]
            out.append('| %g | %g | ' % (w, t) + ' | '.join('%.4f' % r['eeff'] for r in rows) +
                       ' | ' + ' | '.join('%.3f' % r['Zo'] for r in rows) + ' |')
    out.append('')
    out.append('| w mm | t um | model | alpha_c dB/m 1 GHz | alpha_d dB/m 1 GHz | '
               'alpha_c 10 GHz | alpha_d 10 GHz | alpha_c 1 GHz, 1 um rough | dl mm (1 MHz) | '
               'dl mm (10 GHz) |')
    out.append('|---|---|---|---|---|---|---|---|---|---|')
    for t in THICKNESSES_UM:
        for w in WIDTHS_MM:
            for model in ('h75', 'hjkj'):
                g1 = line(strav, model, w, t, 1000, tand=0.02)
                g10 = line(strav, model, w, t, 10000, tand=0.02)
                rough = line(strav, model, w, t, 1000, rough=1)
                m1 = line(strav, model, w, t, 1)
                out.append('| %g | %g | %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.4f | %.4f |' %
                           (w, t, model, g1['alpha_c_dB_m'], g1['alpha_d_dB_m'],
                            g10['alpha_c_dB_m'], g10['alpha_d_dB_m'], rough['alpha_c_dB_m'],
                            m1['dl_mm'], g10['dl_mm']))
    return '\n'.join(out)


def plot(strav, path):
    import matplotlib
    matplotlib.use('svg')
    matplotlib.rcParams['svg.hashsalt'] = 'strav'  # the same file on every run
    import matplotlib.pyplot as plt

    freqs = [1] + [250 * i for i in range(1, 41)]  # MHz
    fig, ax = plt.subplots(figsize=(8, 5))
    colours = {0.2: 'tab:blue', 1: 'tab:green', 3: 'tab:red'}
    for w in WIDTHS_MM:
        hjkj = [line(strav, 'hjkj', w, 30, f)['eeff'] for f in freqs]
        thin = [line(strav, 'hjkj', w, 0, f)['eeff'] for f in freqs]
        h75 = line(strav, 'h75', w, 30, 1)['eeff']
        ax.plot([f / 1000 for f in freqs], hjkj, color=colours[w], label='hjkj, w %g mm' % w)
        ax.plot([f / 1000 for f in freqs], thin, color=colours[w], linestyle=':',
                label='hjkj, w %g mm, t 0' % w)
        ax.plot([0, 10], [h75, h75], color=colours[w], linestyle='--',
                label='h75, w %g mm' % w)
    ax.set_xlabel('f / GHz')
    ax.set_ylabel('eeff')
    ax.set_title('eeff(f), Er 4.5, h 1.6 mm, t 30 um (dotted: t 0)')
    ax.set_xlim(0, 10)
    ax.grid(True, color='0.85')
    ax.legend(fontsize=8, ncol=3, loc='upper left')
    fig.tight_layout()
    fig.savefig(path, format='svg', metadata={'Date': None})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--strav', default='build/strav')
    parser.add_argument('--svg', default='docs/accuracy-eeff.svg')
    parser.add_argument('--tables', action='store_true', help='print the tables, no plot')
    args = parser.parse_args()
    if args.tables:
        print(tables(args.strav))
        return 0
    plot(args.strav, args.svg)
    return 0


if __name__ == '__main__':
    sys.exit(main())
