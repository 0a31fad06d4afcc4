"""`strav calc --model hjkj` run as a user runs it: the lossy walk, its resonance and Q, lossy
sweeps and their files, the Smith chart, the usage errors; and --model h75 as the default.

usage: lossy_calc_test.py STRAV CHECK   (CHECK: one of the functions named in CHECKS)
Exit status 0 passed, 1 failed, 77 skipped (a tool the check needs is missing).
"""
import cmath
import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

STRAV = None
SKIP = 77
SVG = "{http://www.w3.org/2000/svg}"

# The uniform open stub of the checks: 3 mm wide, 10 mm long, open with its extension.
OPEN_STUB = ["--n", "1", "--w1", "3", "--l", "10", "--fringing", "--C", "0"]


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def run(*args):
    done = subprocess.run([STRAV, "calc", *args], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def run_ok(*args):
    status, out, err = run(*args)
    check(status == 0, f"strav calc {' '.join(args)}: status {status}, {err}")
    return out


def calc(*args):
    return json.loads(run_ok(*args))


def read_csv(text):
    lines = text.splitlines()
    header = lines[0].split(",")
    return [dict(zip(header, line.split(","))) for line in lines[1:]]


def svg_texts(path):
    return [t.text for t in ElementTree.parse(path).getroot().iter(SVG + "text")]


def h75_is_the_default():
    """--model h75 changes no byte of what strav calc prints or writes."""
    with tempfile.TemporaryDirectory() as folder:
        for inputs in [["--C", "0", "--fringing"], ["--L", "10", "--n", "1", "--w1", "3"],
                       ["--C", "5", "--Er", "9.8", "--h", "0.635"], ["--X", "-30", "--n", "3"]]:
            for extra in [[], ["--resonance"], ["--sweep", "100:6000:40"],
                          ["--sweep", "100:6000:40", "--json"], ["--solve-l", "--target-X", "7"]]:
                a = run(*inputs, *extra)
                b = run(*inputs, *extra, "--model", "h75")
                check(a == b, f"{inputs} {extra}: {a} vs {b}")
            files = []
            for model in [[], ["--model=h75"]]:
                path = os.path.join(folder, f"stub{len(files)}.s1p")
                run_ok(*inputs, *model, "--sweep", "100:6000:40", "--touchstone", path)
                files.append(open(path).read())
            check(files[0] == files[1], f"{inputs}: Touchstone files differ")


def open_stub_resonates_lower_with_a_finite_q():
    """Dispersion raises eeff with f, so hjkj puts the open stub's resonance below h75's; with
    tan d 0.02 the resonance has a finite Q, lossless it has none."""
    h75 = calc(*OPEN_STUB, "--resonance")
    hjkj = calc(*OPEN_STUB, "--model", "hjkj", "--resonance")
    lossy = calc(*OPEN_STUB, "--model", "hjkj", "--tand", "0.02", "--resonance")
    lossless = calc(*OPEN_STUB, "--model", "hjkj", "--rho", "0", "--resonance")
    check(h75["fres_MHz"] is not None and hjkj["fres_MHz"] is not None, f"{h75} {hjkj}")
    check(3000 < hjkj["fres_MHz"] < h75["fres_MHz"],
          f"hjkj {hjkj['fres_MHz']} vs h75 {h75['fres_MHz']}")
    for result in [hjkj, lossy, lossless]:
        check(result["converged"] is True, f"not converged: {result}")
    check(isinstance(lossy["Q"], (int, float)) and math.isfinite(lossy["Q"]) and
          20 < lossy["Q"] < 100, f"Q {lossy['Q']}")
    check(hjkj["Q"] > lossy["Q"], f"copper alone {hjkj['Q']} against tan d 0.02 {lossy['Q']}")
    check(lossless["Q"] is None and lossless["R1_ohm"] == 0, f"lossless {lossless}")
    # At fres the walk sees no reactance, and the Q is fres dX1/df / (2 R1) of the walk there.
    fres = lossy["fres_MHz"]
    at = calc(*OPEN_STUB, "--model", "hjkj", "--tand", "0.02", "--f", repr(fres))
    check(abs(at["X1_ohm"]) < 1e-4, f"X1 at fres: {at['X1_ohm']}")
    check(at["R1_ohm"] == lossy["R1_fres_ohm"], f"R1 at fres: {at} {lossy}")
    df = fres * 1e-4
    up = calc(*OPEN_STUB, "--model", "hjkj", "--tand", "0.02", "--f", repr(fres + df))
    down = calc(*OPEN_STUB, "--model", "hjkj", "--tand", "0.02", "--f", repr(fres - df))
    q = fres * (up["X1_ohm"] - down["X1_ohm"]) / (2 * df) / (2 * at["R1_ohm"])
    check(abs(q - lossy["Q"]) < 1e-3 * q, f"Q {lossy['Q']} vs {q} from three walks")


def lossy_sweep_rows_are_single_walks():
    """Each CSV row is the walk that strav calc --model hjkj --f F computes, in every digit (all
    doubles); the JSON rows have the same numbers with R1_ohm and warnings."""
    inputs = ["--model", "hjkj", "--tand", "0.01", "--C", "0.5", "--fringing"]
    sweep = ["--sweep", "200:5000:9"]
    rows = read_csv(run_ok(*inputs, *sweep))
    objects = json.loads(run_ok(*inputs, *sweep, "--json"))["rows"]
    check(list(rows[0]) == ["f_MHz", "X1_ohm", "C1_pF", "L1_nH", "R1_ohm"], f"header {rows[0]}")
    for row, obj in zip(rows, objects):
        single = calc(*inputs, "--f", row["f_MHz"])
        for key in ["X1_ohm", "C1_pF", "L1_nH", "R1_ohm"]:
            check(float(row[key]) == single[key], f"f {row['f_MHz']}: {key} {row[key]} vs {single[key]}")
            check(obj[key] == float(row[key]), f"JSON {obj} vs CSV {row}")
        check(float(row["R1_ohm"]) > 0 and obj["warnings"] == [], f"row {row} {obj}")
    # The line of the section at end 1 is the one strav line gives for w1: both read the inputs
    # as doubles.
    single = calc(*inputs, "--f", "2500")
    done = subprocess.run([STRAV, "line", "--model", "hjkj", "--w", "1", "--f", "2500",
                           "--tand", "0.01"], capture_output=True, text=True, timeout=60)
    line = json.loads(done.stdout)
    for key in ["Zo_ohm", "eeff", "vf"]:
        check(single[key] == line[key], f"{key}: {single} vs {line}")


def lossy_touchstone_reads_in_scikit_rf():
    """The lossy S11 read back by scikit-rf: |S11| < 1 everywhere; against a reference below the
    stub's Zc (about 50 ohm, against which |S11| only falls with the line's loss) the series
    resonance, where end 1 sees R1 alone, is the least |S11| of the sweep."""
    try:
        import numpy as np
        for name, kind in [("complex", complex), ("float", float), ("int", int)]:
            if not hasattr(np, name):
                setattr(np, name, kind)  # Debian's scikit-rf still names these
        import skrf
    except ImportError:
        print("scikit-rf is not installed: skipped")
        return SKIP
    inputs = [*OPEN_STUB, "--model", "hjkj", "--tand", "0.02"]
    fres = calc(*inputs, "--resonance")["fres_MHz"]
    with tempfile.TemporaryDirectory() as folder:
        networks = {}
        for z0 in ["50", "5"]:
            path = os.path.join(folder, f"lossy{z0}.s1p")
            rows = read_csv(run_ok(*inputs, "--sweep", "2000:6000:401", "--touchstone", path,
                                   "--z0", z0))
            networks[z0] = skrf.Network(path)
            if z0 == "50":
                text = open(path).read()
    for name in ["STRAV 0.5.0", "model: hjkj", "Er 4.5, h 1.6 mm, t 30 um", "w1 3 mm",
                 "l 10 mm, n 1 section", "C 0 pF (an open end)", "fringing on", "tan d 0.02"]:
        check(name in text, f"the header does not name {name!r}:\n{text[:600]}")
    for z0, network in networks.items():
        magnitude = np.abs(network.s[:, 0, 0])
        check(network.s.shape == (401, 1, 1), f"shape {network.s.shape}")
        check(float(magnitude.max()) < 1, f"Z0 {z0}: |S11| reaches {magnitude.max()}")
        check(abs(network.z0[0, 0] - float(z0)) < 1e-12, f"z0 {network.z0[0, 0]}")
        # The file's S11 is (Z1 - Z0) / (Z1 + Z0) of the CSV's R1 + jX1.
        for k in [0, 123, 400]:
            z = complex(float(rows[k]["R1_ohm"]), float(rows[k]["X1_ohm"]))
            want = (z - float(z0)) / (z + float(z0))
            check(abs(network.s[k, 0, 0] - want) < 1e-6, f"Z0 {z0}: S11 at row {k}")
    magnitude = np.abs(networks["5"].s[:, 0, 0])
    lowest = float(networks["5"].f[int(np.argmin(magnitude))]) / 1e6
    check(abs(lowest - fres) <= 10, f"least |S11| at {lowest} MHz, fres {fres} MHz")
    check(float(magnitude.min()) < 0.8 < float(np.median(magnitude)), f"dip {magnitude.min()}")
    return 0


def smith_chart_and_plot_name_the_stub():
    with tempfile.TemporaryDirectory() as folder:
        smith = os.path.join(folder, "smith.svg")
        plot = os.path.join(folder, "plot.svg")
        inputs = ["--model", "hjkj", "--tand", "0.005", "--C", "0", "--fringing", "--l", "30"]
        rows = read_csv(run_ok(*inputs, "--sweep", "100:6000:300", "--smith", smith,
                               "--plot", plot, "--ylim", "-300:250"))
        texts = svg_texts(smith)
        plot_texts = svg_texts(plot)
        # Two series resonances below 6 GHz, each labelled, and the ends.
        labels = [t for t in texts if t.startswith("fres")]
        check(len(labels) == 2, f"resonance labels {labels}")
        check("100 MHz" in texts and "6000 MHz" in texts, f"end labels in {texts}")
        for grid in ["0.5", "1", "2", "+j1", "-j1", "+j0.2", "-j5"]:
            check(grid in texts, f"grid label {grid} missing")
        for texts_of in [texts, plot_texts]:
            check("STRAV 0.5.0" in texts_of and any(t.startswith("model: hjkj") for t in texts_of)
                  and any("tan d 0.005" in t for t in texts_of), f"caption in {texts_of}")
        # The reactance axis runs from -300 to 250 ohm: ticks at -300 and 200, none at 300.
        check("-300" in plot_texts and "200" in plot_texts and "300" not in plot_texts and
              "-400" not in plot_texts, f"reactance ticks with --ylim -300:250: {plot_texts}")
        # A lossless stub's S11 stays on the rim: every point of the curve at radius 1.
        run_ok("--C", "0", "--fringing", "--sweep", "100:6000:50", "--smith", smith)
        root = ElementTree.parse(smith).getroot()
        circle = [c for c in root.iter(SVG + "circle") if c.get("stroke-width") == "1.5"][0]
        cx, cy, r = (float(circle.get(k)) for k in ("cx", "cy", "r"))
        curve = [p for p in root.iter(SVG + "polyline") if "1f4e9c" in p.get("stroke", "")][0]
        for point in curve.get("points").split():
            x, y = (float(v) for v in point.split(","))
            check(abs(math.hypot(x - cx, y - cy) - r) < 0.02, f"point {x},{y} off the rim")


def usage_errors_are_clear():
    """Unphysical inputs with hjkj and malformed model options: a message naming the option,
    status 2, nothing on standard output (no NaN, no fault)."""
    bad = [
        (["--w1", "-1"], "--w1"), (["--w1", "0"], "--w1"), (["--w2", "0"], "--w2"),
        (["--t", "-5"], "--t"), (["--Er", "0.5"], "--Er"), (["--h", "0"], "--h"),
        (["--l", "0"], "--l"), (["--l", "-3"], "--l"), (["--f", "0"], "--f"),
        (["--f", "-144"], "--f"), (["--n", "0"], "--n"), (["--tand", "-0.01"], "--tand"),
        (["--rho", "-1e-8"], "--rho"), (["--rough", "-1"], "--rough"),
        (["--tand", "abc"], "not a number"), (["--rho", ""], "not a number"),
        (["--sweep", "0:3000:4"], "F1 > 0 MHz"), (["--sweep", "-5:3000:4"], "F1 > 0 MHz"),
    ]
    for args, text in bad:
        for extra in [[], ["--resonance"], ["--sweep", "100:200:3"]]:
            if ("--sweep" in args and extra) or ("--f" in args and "--sweep" in extra):
                continue  # a sweep has frequencies of its own and no --resonance
            got, out, err = run("--model", "hjkj", *args, *extra)
            check(got == 2 and text in err and out == "",
                  f"{args} {extra}: status {got}, out {out!r}, err {err!r}")
    for args, text in [(["--model", "h76"], "--model h76: the line models are h75, hjkj, field, hjbg"),
                       (["--model"], "needs a value"),
                       (["--model", "hjkj", "--tand"], "needs a value"),
                       (["--tand", "0.01"], "need a lossy model (--model hjkj, field or hjbg; h75 is lossless)"),
                       (["--sweep", "1:2:3", "--ylim", "5:1"], "below"),
                       (["--sweep", "1:2:3", "--ylim", "1:5"], "--ylim needs --plot"),
                       (["--smith", "x.svg"], "need --sweep")]:
        got, out, err = run(*args)
        check(got == 2 and text in err, f"{args}: status {got}, err {err!r}")
    # Outside the model's range is a warning, not an error: in the JSON, on standard error for CSV.
    narrow = ["--model", "hjkj", "--w1", "0.01", "--w2", "0.01", "--n", "1"]
    result = calc(*narrow)
    check(any("w/h" in w for w in result["warnings"]), f"warnings {result['warnings']}")
    got, out, err = run(*narrow, "--sweep", "100:200:3")
    check(got == 0 and "warning: w/h" in err and len(read_csv(out)) == 3, f"{got} {err!r}")
    check(all("nan" not in v.lower() for row in read_csv(out) for v in row.values()), out)
    # h75 keeps the screen's faults and messages inside its ranges.
    got, out, _ = run("--w1", "1e-30", "--n", "1")
    check(got == 1 and json.loads(out) == {"version": "0.5.0", "model": "h75",
                                           "fault": "Illegal function call"}, f"{got} {out}")


def lossy_solve_resonates_at_the_target():
    inputs = ["--model", "hjkj", "--tand", "0.01", "--C", "0.5", "--fringing"]
    solution = calc(*inputs, "--solve-l", "--target-fres", "2000")
    check(abs(solution["reached"] - 2000) < 1e-6, f"{solution}")
    # The length and the resonance are doubles: a resonance run at the length printed gives the
    # frequency printed, to the last digit.
    found = calc(*inputs, "--l", repr(solution["l_mm"]), "--resonance")
    check(found["fres_MHz"] == solution["reached"], f"{found['fres_MHz']} vs {solution}")
    row = read_csv(run_ok(*inputs, "--l", repr(solution["l_mm"]), "--sweep", "2000:2000:1"))[0]
    check(abs(float(row["X1_ohm"])) <= 0.01, f"the sweep at 2000 MHz sees {row}")
    check(float(row["X1_ohm"]) == solution["X1_ohm"] and float(row["R1_ohm"]) == solution["R1_ohm"],
          f"the sweep at 2000 MHz sees {row}, the solve {solution}")
    target = calc(*inputs, "--solve-l", "--target-C", "2")
    at = calc(*inputs, "--l", repr(target["l_mm"]))
    check(abs(at["C1_pF"] - 2) < 1e-6 and target["reached"] == at["C1_pF"], f"{target} {at}")


def help_says_which_rule_each_result_follows():
    status, out, _ = run("--help")
    for text in ["--model h75|hjkj", "--tand N", "--rho OHM_M", "--rough UM", "--smith FILE",
                 "--ylim LOW:HIGH", "the screen's rule", "the load follows f",
                 "at the target frequency"]:
        check(status == 0 and text in out, f"--help lacks {text!r}")


CHECKS = {f.__name__: f for f in [
    h75_is_the_default, open_stub_resonates_lower_with_a_finite_q,
    lossy_sweep_rows_are_single_walks, lossy_touchstone_reads_in_scikit_rf,
    smith_chart_and_plot_name_the_stub, usage_errors_are_clear,
    lossy_solve_resonates_at_the_target, help_says_which_rule_each_result_follows]}


def main():
    global STRAV
    STRAV, name = sys.argv[1], sys.argv[2]
    try:
        sys.exit(CHECKS[name]() or 0)
    except Failed as failure:
        print("FAILED:", failure)
        sys.exit(1)


if __name__ == "__main__":
    main()
