#!/usr/bin/env python3
"""Plot of time against n from a Google Benchmark JSON file, as a small SVG (log-log axes).

usage: plot_bench.py RESULTS.json OUT.svg
Plots the medians of every benchmark that takes n as its argument (NAME/n_median).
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


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
