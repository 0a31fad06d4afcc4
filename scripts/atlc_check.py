#!/usr/bin/env python3
"""Judges the static line models against atlc, Debian's 2-D finite-difference field solver.

Draws the cross-section of a microstrip (strip, substrate, ground plane, a grounded box around
them) as a bitmap for atlc, solves it on grids halving each time and extrapolates Zo and eeff to a
zero grid spacing (Richardson, at the order the results show). The box's own effect (its walls
draw field lines off the strip: 0.3 to 0.8 % of Zo with walls 6 h away) is measured apart on a
coarse grid with boxes doubling in size, extrapolated to an open line and added. The strip's
thickness is rounded to whole pixels; with --t 0 it is one pixel thick on every grid, so the
extrapolation tends to a zero-thickness strip.

Slow (minutes per strip): run by hand, not from ./test.
  scripts/atlc_check.py [--strav build/strav] [--Er 4.5] [--h 1.6] [--t 0|30] [--w 0.2 1 3]
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

STRIP = (255, 0, 0)       # atlc: the conductor at 1 V
GROUND = (0, 255, 0)      # atlc: the conductor at 0 V
AIR = (255, 255, 255)     # atlc: vacuum
SUBSTRATE = (0xd0, 0xa0, 0x40)  # a colour of our own, given its permittivity with -d


def write_bmp(path, width, height, pixel):
    """A 24-bit uncompressed BMP; pixel(x, y) with y = 0 the top row."""
    row_bytes = (3 * width + 3) // 4 * 4
    image = bytearray()
    for y in range(height - 1, -1, -1):  # BMP rows run bottom up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        image += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + image)


def cross_section(h_px, w_px, t_px, side_px, top_px):
    """The pixel function of the drawing: ground box one pixel wide, substrate h_px high on the
    bottom wall, the strip centred on it, side_px of substrate beside the strip and top_px of air
    above the substrate."""
    width = w_px + 2 * side_px + 2
    height = 1 + top_px + h_px + 1
    sub_top = 1 + top_px  # first row of the substrate
    strip_x0 = 1 + side_px

    def pixel(x, y):
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return GROUND
        if strip_x0 <= x < strip_x0 + w_px and sub_top - t_px <= y < sub_top:
            return STRIP
        return SUBSTRATE if y >= sub_top else AIR

    return width, height, pixel


def atlc_zo(Er, path):
    colour = '%02x%02x%02x' % SUBSTRATE
    out = subprocess.run(['atlc', '-s', '-S', '-d', '%s=%.17g' % (colour, Er), path],
                         capture_output=True, text=True, check=True).stdout
    return float(re.search(r'Zo=\s*([0-9.eE+-]+)', out).group(1))


def solve(Er, h_px, w_px, t_px, side_px, top_px, folder):
    """Zo and eeff of the drawn line. atlc prints Er with two decimals only, so eeff comes from
    Zo (six digits) with the substrate and with the substrate replaced by vacuum:
    eeff = (Zo_air / Zo)^2."""
    width, height, pixel = cross_section(h_px, w_px, t_px, side_px, top_px)
    path = os.path.join(folder, 'ms_%d_%d_%d.bmp' % (h_px, w_px, t_px))
    write_bmp(path, width, height, pixel)
    zo = atlc_zo(Er, path)
    zo_air = atlc_zo(1.0, path)
    return zo, (zo_air / zo) ** 2


def richardson(values):
    """Extrapolation of results on grids halving (or boxes doubling) each time: from the last
    three at the order they show (reported as the ratio of successive differences, 2 for first
    order), from two at first order."""
    if len(values) == 2:
        return 2 * values[1] - values[0], None
    a, b, c = values[-3:]
    if b == c or (a - b) / (b - c) <= 1:
        return c, None  # no clean convergence: the finest
    ratio = (a - b) / (b - c)
    return c - (b - c) / (ratio - 1), ratio


def model(strav, kind, Er, h, t, w):
    out = subprocess.run([strav, 'line', '--model', kind, '--Er', str(Er), '--h', str(h),
                          '--t', str(t), '--w', str(w), '--f', '1'],
                         capture_output=True, text=True, check=True).stdout
    j = json.loads(out)
    return j['Zo'], j['eeff']


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--strav', default='build/strav')
    parser.add_argument('--Er', type=float, default=4.5)
    parser.add_argument('--h', type=float, default=1.6)
    parser.add_argument('--t', type=float, default=0, help='um; 0 draws a one-pixel strip')
    parser.add_argument('--w', type=float, nargs='+', default=[0.2, 1, 3])
    parser.add_argument('--pixels', type=float, nargs='+', default=[40, 20, 10],
                        help='grid spacings (um), each half the one before')
    parser.add_argument('--box', type=float, default=6,
                        help='the walls of the box lie this many h from the strip')
    parser.add_argument('--boxes', type=float, nargs='+', default=[3, 6, 12, 24],
                        help='box sizes, each twice the one before, solved on a 40 um grid with '
                             'a one-pixel strip, for the correction to an open line (the last '
                             'three are extrapolated)')
    parser.add_argument('--no-model', action='store_true', help='solve only')
    parser.add_argument('--cache', help='JSON file keeping the solver results between runs')
    args = parser.parse_args()
    cache = {}
    if args.cache and os.path.exists(args.cache):
        with open(args.cache) as f:
            cache = json.load(f)

    def solved(w, pixel_um, t_um, box, folder):
        key = '%g %g %g %g %g %g' % (args.Er, args.h, t_um, w, pixel_um, box)
        if key not in cache:
            p = pixel_um / 1000  # mm
            h_px = round(args.h / p)
            w_px = max(1, round(w / p))
            t_px = max(1, round(t_um / 1000 / p))
            box_px = round(box * args.h / p)
            cache[key] = solve(args.Er, h_px, w_px, t_px, box_px, box_px, folder)
            if args.cache:
                with open(args.cache, 'w') as f:
                    json.dump(cache, f)
        print('  w %g mm, t %g um, grid %g um, box %g h: Zo %.4f, eeff %.5f' %
              (w, t_um, pixel_um, box, *cache[key]), file=sys.stderr, flush=True)
        return cache[key]

    with tempfile.TemporaryDirectory() as folder:
        for w in args.w:
            grids = [solved(w, p, args.t, args.box, folder) for p in args.pixels]
            boxes = [solved(w, 40, 0, b, folder) for b in args.boxes]
            if args.no_model:
                continue
            line = {'w_mm': w, 't_um': args.t, 'grids': grids, 'boxes': boxes}
            for i, name in enumerate(('Zo', 'eeff')):
                on_grid, grid_ratio = richardson([g[i] for g in grids])
                open_line, box_ratio = richardson([b[i] for b in boxes])
                # The box's effect, measured on the coarse grid, added to the fine result.
                base = boxes[args.boxes.index(args.box)][i] if args.box in args.boxes else None
                value = on_grid + (open_line - base) if base is not None else on_grid
                line['atlc_' + name] = value
                line[name + '_grid_ratio'] = grid_ratio
                line[name + '_box_ratio'] = box_ratio
                line[name + '_box_correction_pct'] = (100 * (open_line / base - 1)
                                                      if base is not None else None)
            for kind in ('h75', 'hjkj'):
                mz, me = model(args.strav, kind, args.Er, args.h, args.t, w)
                line[kind] = {'Zo': mz, 'eeff': me, 'Zo_dev_pct': 100 * (mz / line['atlc_Zo'] - 1),
                              'eeff_dev_pct': 100 * (me / line['atlc_eeff'] - 1)}
            print(json.dumps(line), flush=True)


if __name__ == '__main__':
    main()
