#!/usr/bin/env python3
"""Plot of time against n from a Google Benchmark JSON file, as a small SVG (log-log axes).

usage: plot_bench.py RESULTS.json OUT.svg
       plot_bench.py --threads BATCH.json OUT.svg
Plots the medians of every benchmark that takes n as its argument (NAME/n_median); with
--threads, the speed-up of the sweep against the number of threads from scripts/bench_batch.py.
"""
import json
import math
import sys

COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"]
UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(path):
    series = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name, _, arg = b["run_name"].partition("/")
        if not arg.isdigit():
            continue
        ns = b["real_time"] * UNIT_NS[b["time_unit"]]
        series.setdefault(name, []).append((int(arg), ns))
    return {k: sorted(v) for k, v in series.items() if len(v) > 1}


def main(src, out):
    series = medians(src)
    width, height, left, bottom, top, right = 720, 440, 80, 50, 20, 250
    xs = [n for s in series.values() for n, _ in s]
    ys = [t for s in series.values() for _, t in s]
    x0, x1 = math.log10(min(xs)), math.log10(max(xs))
    y0, y1 = math.floor(math.log10(min(ys))), math.ceil(math.log10(max(ys)))
    px = lambda n: left + (math.log10(n) - x0) / (x1 - x0) * (width - left - right)
    py = lambda t: height - bottom - (math.log10(t) - y0) / (y1 - y0) * (height - top - bottom)
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           'font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>']
    for e in range(y0, y1 + 1):
        y = py(10 ** e)
        svg.append(f'<line x1="{left}" y1="{y:.1f}" x2="{width - right}" y2="{y:.1f}" '
                   'stroke="#ddd"/>')
        label = ["1 ns", "10 ns", "100 ns", "1 us", "10 us", "100 us", "1 ms", "10 ms", "100 ms",
                 "1 s", "10 s"][e] if 0 <= e <= 10 else f"1e{e} ns"
        svg.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">{label}</text>')
    for n in sorted(set(xs)):
        x = px(n)
        svg.append(f'<text x="{x:.1f}" y="{height - bottom + 18}" text-anchor="middle">{n}</text>')
    svg.append(f'<text x="{(left + width - right) / 2}" y="{height - 10}" '
               'text-anchor="middle">sections n</text>')
    for i, (name, points) in enumerate(sorted(series.items())):
        colour = COLOURS[i % len(COLOURS)]
        path = " ".join(f"{px(n):.1f},{py(t):.1f}" for n, t in points)
        svg.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for n, t in points:
            svg.append(f'<circle cx="{px(n):.1f}" cy="{py(t):.1f}" r="3" fill="{colour}"/>')
        y = top + 16 + 18 * i
        svg.append(f'<line x1="{width - right + 15}" y1="{y - 4}" x2="{width - right + 35}" '
                   f'y2="{y - 4}" stroke="{colour}" stroke-width="2"/>')
        svg.append(f'<text x="{width - right + 40}" y="{y}">{name[3:]}</text>')
    svg.append("</svg>")
    open(out, "w").write("\n".join(svg) + "\n")


def plot_threads(src, out):
    """Speed-up of the sweep against threads (linear axes), with the ideal and 0.6 x threads."""
    data = json.load(open(src))
    points = [(1, 1.0)] + [(t["jobs"], t["speedup"]) for t in data["sweep"]["threads"]]
    cores = data["cores"]
    width, height, left, bottom, top, right = 560, 400, 60, 50, 20, 170
    top_y = math.ceil(cores / 2) * 2
    px = lambda j: left + (j - 1) / max(cores - 1, 1) * (width - left - right)
    py = lambda s: height - bottom - s / top_y * (height - top - bottom)
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           'font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>']
    for s in range(0, top_y + 1, 2):
        svg.append(f'<line x1="{left}" y1="{py(s):.1f}" x2="{width - right}" y2="{py(s):.1f}" '
                   'stroke="#ddd"/>')
        svg.append(f'<text x="{left - 6}" y="{py(s) + 4:.1f}" text-anchor="end">{s}</text>')
    for j, _ in points:
        svg.append(f'<text x="{px(j):.1f}" y="{height - bottom + 18}" '
                   f'text-anchor="middle">{j}</text>')
    svg.append(f'<text x="{(left + width - right) / 2}" y="{height - 10}" '
               f'text-anchor="middle">threads (--jobs), {cores} cores</text>')
    if "load_average_at_start" in data:
        svg.append(f'<text x="{width - right + 15}" y="{top + 16 + 18 * 4}">load average '
                   f'{data["load_average_at_start"]:.0f} to {data["load_average_at_end"]:.0f}</text>')
    svg.append(f'<text x="14" y="{(top + height - bottom) / 2}" text-anchor="middle" '
               f'transform="rotate(-90 14 {(top + height - bottom) / 2})">speed-up</text>')
    lines = [("ideal", "#bbb", "6,4", [(1, 1), (cores, cores)]),
             ("0.6 x threads", "#ff7f0e", "3,3", [(1, 0.6), (cores, 0.6 * cores)]),
             ("measured", COLOURS[0], "", points)]
    for i, (name, colour, dash, line) in enumerate(lines):
        path = " ".join(f"{px(j):.1f},{py(s):.1f}" for j, s in line)
        extra = f' stroke-dasharray="{dash}"' if dash else ""
        svg.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"'
                   f'{extra}/>')
        if not dash:
            for j, s in line:
                svg.append(f'<circle cx="{px(j):.1f}" cy="{py(s):.1f}" r="3" fill="{colour}"/>')
        y = top + 16 + 18 * i
        svg.append(f'<line x1="{width - right + 15}" y1="{y - 4}" x2="{width - right + 35}" '
                   f'y2="{y - 4}" stroke="{colour}" stroke-width="2"{extra}/>')
        svg.append(f'<text x="{width - right + 40}" y="{y}">{name}</text>')
    svg.append("</svg>")
    open(out, "w").write("\n".join(svg) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "--threads":
        plot_threads(sys.argv[2], sys.argv[3])
    else:
        main(sys.argv[1], sys.argv[2])
