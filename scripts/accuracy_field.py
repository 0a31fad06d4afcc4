#!/usr/bin/env python3
"""The figures of docs/accuracy.md that judge the line models against the field solver: the
error of each static formula (the screen's h75, Hammerstad-Jensen with its own thickness
correction as hjkj, the line calculators' Bahl-Garg combination as hjbg) over a grid of Er,
w/h and t/h, as tables (standard output, Markdown) and error maps (SVG), the error each causes in
a quarter-wave stub's resonance, and the solver's own convergence. Everything comes from
build/tools/accuracy_grid/accuracy_grid (build the tree first):

    python3 scripts/accuracy_field.py [--maps DIR]     # tables; maps into DIR (default docs)
"""
import argparse
import csv
import io
import math
import pathlib
import subprocess
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
TOOL = TOP / "build" / "tools" / "accuracy_grid" / "accuracy_grid"
MODELS = [("h75", "h75 (the screen's)"), ("hjkj", "hjkj (Hammerstad-Jensen's own thickness)"),
          ("hjbg", "hjbg (Bahl-Garg combination)")]


def run(*args):
    out = subprocess.run([str(TOOL), *args], check=True, capture_output=True, text=True).stdout
    return list(csv.DictReader(io.StringIO(out)))


def err(row, model, q):
    return 100.0 * (float(row[f"{model}_{q}"]) / float(row[f"field_{q}"]) - 1.0)


def pct(x, digits=2):
    return f"{x:+.{digits}f}"


def summary(rows):
    print("### Worst and mean error against the field solver, % (Er 2.2-12.9, w/h 0.05-20)\n")
    buckets = [("t = 0", lambda T: T == 0), ("t/h 0.005-0.02", lambda T: 0 < T <= 0.02),
               ("t/h 0.05-0.1", lambda T: 0.05 <= T <= 0.1), ("t/h 0.2-0.3", lambda T: T >= 0.2)]
    print("| model | quantity | " + " | ".join(b[0] + " worst (mean)" for b in buckets) + " |")
    print("|---|---|" + "---|" * len(buckets))
    for model, _ in MODELS:
        for q in ("Zo", "eeff"):
            cells = []
            for _, test in buckets:
                e = [err(r, model, q) for r in rows if test(float(r["t_over_h"]))]
                worst = max(e, key=abs)
                cells.append(f"{pct(worst)} ({sum(abs(x) for x in e) / len(e):.2f})")
            print(f"| {model} | {q} | " + " | ".join(cells) + " |")
    print()
    print("### The same where w/h >= 0.2 and t/h <= 0.05 (most boards), worst %\n")
    print("| model | Zo | eeff |")
    print("|---|---|---|")
    sel = [r for r in rows if float(r["w_over_h"]) >= 0.2 and float(r["t_over_h"]) <= 0.05]
    for model, _ in MODELS:
        print(f"| {model} | {pct(max((err(r, model, 'Zo') for r in sel), key=abs))} | "
              f"{pct(max((err(r, model, 'eeff') for r in sel), key=abs))} |")
    print()


def against_thickness(rows):
    print("### eeff error against t/h, % (Er 4.5; w/h 0.1, 1, 5)\n")
    Ts = sorted({float(r["t_over_h"]) for r in rows})
    print("| model | w/h | " + " | ".join(f"t/h {T:g}" for T in Ts) + " |")
    print("|---|---|" + "---|" * len(Ts))
    for model, _ in MODELS:
        for u in (0.1, 1.0, 5.0):
            cells = []
            for T in Ts:
                r = next(r for r in rows if float(r["Er"]) == 4.5 and float(r["w_over_h"]) == u
                         and float(r["t_over_h"]) == T)
                cells.append(pct(err(r, model, "eeff")))
            print(f"| {model} | {u:g} | " + " | ".join(cells) + " |")
    print()


def stubs():
    rows = run("--stubs")
    print("### Open quarter-wave stubs near 2.4 GHz: fres of each model against the field model's\n")
    print("| Er | h mm | t um | w mm | l mm | field fres MHz | hjkj % | hjbg % | h75 % |")
    print("|---|---|---|---|---|---|---|---|---|")
    for i in range(0, len(rows), 4):
        group = {r["model"]: r for r in rows[i:i + 4]}
        f0 = float(group["field"]["fres_MHz"])
        r = group["field"]
        cells = [pct(100 * (float(group[m]["fres_MHz"]) / f0 - 1)) for m in ("hjkj", "hjbg", "h75")]
        print(f"| {r['Er']} | {r['h_mm']} | {r['t_um']} | {r['w_mm']} | {float(r['l_mm']):.2f} | "
              f"{f0:.1f} | " + " | ".join(cells) + " |")
    print()


def convergence():
    rows = run("--convergence")
    print("### The solver's convergence: one solve at n panels a face against the limit\n")
    cases = []
    for r in rows:
        key = (r["Er"], r["w_over_h"], r["t_over_h"])
        if not cases or cases[-1][0] != key:
            cases.append((key, []))
        cases[-1][1].append(r)
    levels = [r["panels"] for r in cases[0][1] if r["panels"] != "default"]
    print("| Er, w/h, t/h | " + " | ".join(f"n = {n}" for n in levels) +
          " | default (12 and 6, extrapolated) | its estimate |")
    print("|---|" + "---|" * (len(levels) + 2))
    for key, rs in cases:
        solves = [r for r in rs if r["panels"] != "default"]
        default = next(r for r in rs if r["panels"] == "default")
        # The limit: the two finest extrapolated at the ratio the differences show.
        z = [float(r["Zo"]) for r in solves]
        d1, d2 = z[-2] - z[-3], z[-1] - z[-2]
        limit = z[-1] + d2 / (d1 / d2 - 1) if d2 != 0 else z[-1]
        cells = [f"{(v / limit - 1):+.1e}" for v in z]
        print(f"| {', '.join(key)} | " + " | ".join(cells) +
              f" | {(float(default['Zo']) / limit - 1):+.1e} | {(default.get(None) or [''])[0]} |")
    print("\n(relative error of Zo)\n")


def colour(e):
    """Diverging: blue below, red above, white within 0.01 %; steps at 0.1, 0.3, 1, 3, 10 %."""
    steps = [0.01, 0.1, 0.3, 1, 3, 10]
    level = sum(1 for s in steps if abs(e) >= s)
    shade = int(255 - level * 36)
    return f"rgb(255,{shade},{shade})" if e > 0 else f"rgb({shade},{shade},255)"


def error_map(rows, model, title, path, Er=4.5):
    us = sorted({float(r["w_over_h"]) for r in rows})
    Ts = sorted({float(r["t_over_h"]) for r in rows})
    cw, ch, left, top = 62, 26, 70, 60
    width = left + 2 * (len(us) * cw) + 60
    height = top + len(Ts) * ch + 70
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="20" font-size="14">{title}: error against the field solver, %, '
           f'Er {Er}</text>']
    for panel, q in enumerate(("Zo", "eeff")):
        x0 = left + panel * (len(us) * cw + 40)
        out.append(f'<text x="{x0}" y="42" font-size="13">{q}</text>')
        for j, T in enumerate(Ts):
            y = top + j * ch
            if panel == 0:
                out.append(f'<text x="{left - 8}" y="{y + 17}" text-anchor="end">{T:g}</text>')
            for i, u in enumerate(us):
                r = next(r for r in rows if float(r["Er"]) == Er and float(r["w_over_h"]) == u
                         and float(r["t_over_h"]) == T)
                e = err(r, model, q)
                x = x0 + i * cw
                out.append(f'<rect x="{x}" y="{y}" width="{cw - 2}" height="{ch - 2}" '
                           f'fill="{colour(e)}"/>')
                out.append(f'<text x="{x + cw / 2 - 1}" y="{y + 17}" text-anchor="middle">'
                           f'{e:+.2f}</text>')
        for i, u in enumerate(us):
            out.append(f'<text x="{x0 + i * cw + cw / 2}" y="{top + len(Ts) * ch + 16}" '
                       f'text-anchor="middle">{u:g}</text>')
        out.append(f'<text x="{x0 + len(us) * cw / 2}" y="{top + len(Ts) * ch + 36}" '
                   f'text-anchor="middle">w/h</text>')
    out.append(f'<text x="14" y="{top + len(Ts) * ch / 2}" transform="rotate(-90 14 '
               f'{top + len(Ts) * ch / 2})" text-anchor="middle">t/h</text>')
    out.append(f'<text x="{left}" y="{height - 8}">white: within 0.01 %; darker steps at 0.1, 0.3, '
               f'1, 3, 10 % (red high, blue low)</text>')
    out.append("</svg>")
    pathlib.Path(path).write_text("\n".join(out) + "\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--maps", default=str(TOP / "docs"))
    args = p.parse_args()
    if not TOOL.exists():
        sys.exit(f"{TOOL} is missing: build the tree first (scripts/build.sh)")
    rows = run()
    summary(rows)
    against_thickness(rows)
    stubs()
    convergence()
    for model, title in MODELS:
        error_map(rows, model, title, pathlib.Path(args.maps) / f"accuracy-map-{model}.svg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
