"""`strav calc` beyond one pass, run as a user runs it: the sweep, its Touchstone file and SVG
plot, and the length solve.

usage: batch_calc_test.py STRAV CHECK   (CHECK: one of the functions named in CHECKS)
Exit status 0 passed, 1 failed, 77 skipped (a tool the check needs is missing).
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

STRAV = None
SKIP = 77


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


def f32(x):
    """The single-precision value nearest to x (the value a text of a single stands for)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def run(*args):
    done = subprocess.run([STRAV, "calc", *args], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def run_ok(*args):
    status, out, err = run(*args)
    check(status == 0, f"strav calc {' '.join(args)}: status {status}, {err}")
    return out


def read_csv(text):
    lines = text.splitlines()
    header = lines[0].split(",")
    check(header[:4] == ["f_MHz", "X1_ohm", "C1_pF", "L1_nH"], f"header {lines[0]}")
    rows = []
    for line in lines[1:]:
        cells = line.split(",")
        check(len(cells) == len(header), f"row {line} under {lines[0]}")
        row = {"f_MHz": f32(float(cells[0])), "text": cells[0]}
        if len(header) == 5 and cells[4]:
            row["fault"] = cells[4]
        else:
            row.update(X1_ohm=f32(float(cells[1])), C1_pF=f32(float(cells[2])),
                       L1_nH=f32(float(cells[3])))
        rows.append(row)
    return rows


def s11(x, z0):
    """S11 of jX against Z0, as the writer forms it in double precision."""
    d = x * x + z0 * z0
    return ((x * x - z0 * z0) / d, 2.0 * x * z0 / d)


# Input sets: an open end with fringing, an inductive end on one uniform section over a
# logarithmic grid, a capacitor on another substrate, and a huge inductor whose reactance
# overflows the screen's singles from about 1700 MHz on (faulted rows).
SWEEPS = [
    (["--C", "0", "--fringing"], ["--sweep", "1:8000:150"]),
    (["--L", "10", "--n", "1", "--w1", "3"], ["--sweep", "10:5000:100", "--log"]),
    (["--C", "2", "--Er", "9.8", "--h", "0.635", "--l", "4"], ["--sweep", "1:3000:60"]),
    (["--L", "3e37", "--n", "30"], ["--sweep", "100:3000:30"]),
]


def sweep_rows_equal_single_calcs():
    """Every row is the result of `strav calc --f F` for the same inputs, bit for bit."""
    compared = faults = 0
    for inputs, sweep in SWEEPS:
        rows = read_csv(run_ok(*inputs, *sweep))
        for row in rows:
            status, out, _ = run(*inputs, "--f", row["text"])
            single = json.loads(out)
            if "fault" in row:
                check(status == 1 and single.get("fault") == row["fault"],
                      f"f={row['text']}: row fault {row['fault']}, calc gives {out}")
                faults += 1
                continue
            check(status == 0, f"f={row['text']}: calc faults ({out}) but the row does not")
            for key in ["X1_ohm", "C1_pF", "L1_nH"]:
                check(bits(row[key]) == bits(single[key]),
                      f"{inputs} f={row['text']}: {key} {row[key]!r} vs calc {single[key]!r}")
            compared += 1
    check(compared >= 300 and faults >= 1, f"{compared} rows compared, {faults} faults")


def sweep_json_has_the_csv_rows():
    inputs, sweep = SWEEPS[3]
    rows = read_csv(run_ok(*inputs, *sweep))
    table = json.loads(run_ok(*inputs, *sweep, "--json"))
    check(list(table)[:2] == ["version", "model"] and table["model"] == "h75"
          and table["L2_nH"] == 3e37 and table["n"] == 30, f"the stub first: {list(table)}")
    objects = table["rows"]
    check(len(objects) == len(rows), "as many objects as rows")
    check(any("fault" in row for row in rows), "faulted rows among them")
    for row, obj in zip(rows, objects):
        check(bits(obj["f_MHz"]) == bits(row["f_MHz"]), f"f {obj} {row}")
        if "fault" in row:
            check(obj["fault"] == row["fault"] and obj["X1_ohm"] is None, f"fault {obj}")
        else:
            check("fault" not in obj, f"no fault key in {obj}")
            for key in ["X1_ohm", "C1_pF", "L1_nH"]:
                check(bits(obj[key]) == bits(row[key]), f"{key} {obj} {row}")


def read_s1p(path):
    """Our own reading of the one-port file: the option line and the data lines."""
    options, points = None, []
    with open(path) as f:
        for line in f:
            line = line.split("!")[0].split()
            if not line:
                continue
            if line[0] == "#":
                options = line[1:]
                continue
            check(options is not None and len(line) == 3, f"data line {line}")
            points.append(tuple(float(v) for v in line))
    return options, points


def touchstone_file(folder, z0=None):
    inputs, sweep = SWEEPS[2]
    path = os.path.join(folder, "stub.s1p")
    extra = ["--z0", z0] if z0 else []
    rows = read_csv(run_ok(*inputs, *sweep, "--touchstone", path, *extra))
    return path, [r for r in rows if "fault" not in r]


def touchstone_reads_back_to_the_same_s11():
    with tempfile.TemporaryDirectory() as folder:
        for z0 in [None, "75"]:
            path, rows = touchstone_file(folder, z0)
            options, points = read_s1p(path)
            check(options == ["MHZ", "S", "RI", "R", z0 or "50"], f"option line {options}")
            check(len(points) == len(rows), "one data line per row that went through")
            for (f, re, im), row in zip(points, rows):
                check(f32(f) == row["f_MHz"] and f == float(row["text"]),
                      f"f {f} vs {row['text']}")
                check((re, im) == s11(row["X1_ohm"], float(z0 or 50)), f"S11 at {f}")


def touchstone_reads_in_scikit_rf():
    try:
        import skrf
    except ImportError:
        print("scikit-rf is not installed: skipped")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        path, rows = touchstone_file(folder)
        network = skrf.Network(path)
        check(network.s.shape == (len(rows), 1, 1), f"shape {network.s.shape}")
        for k, row in enumerate(rows):
            # scikit-rf holds f in Hz: the MHz value it read, the row's text, times 1e6.
            check(network.f[k] == float(row["text"]) * 1e6, f"f {network.f[k]} vs {row['text']}")
            re, im = s11(row["X1_ohm"], 50.0)
            got = network.s[k, 0, 0]
            check(abs(got - complex(re, im)) <= 1e-12, f"S11 at {row['f_MHz']}: {got}")
            check(abs(network.z0[k, 0] - 50) < 1e-12, "z0")
    return 0


def plot_marks_every_series_resonance():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "stub.svg")
        # 30 mm of open stub: two series resonances and a pole between them up to 6 GHz.
        rows = read_csv(run_ok("--C", "0", "--fringing", "--l", "30", "--sweep", "100:6000:400",
                               "--plot", path))
        texts = [t.text for t in ElementTree.parse(path).getroot().iter("{http://www.w3.org/2000/svg}text")]
    zeros = []
    for a, b in zip(rows, rows[1:]):
        if a["X1_ohm"] < 0 <= b["X1_ohm"]:
            fa, xa, fb, xb = a["f_MHz"], a["X1_ohm"], b["f_MHz"], b["X1_ohm"]
            zeros.append(fa + (0 - xa) * (fb - fa) / (xb - xa))
    check(len(zeros) == 2, f"zeros {zeros}")
    labels = [t for t in texts if t.startswith("fres")]
    check(labels == ["fres \u2248 %.6g MHz" % z for z in zeros], f"labels {labels} zeros {zeros}")
    check("f / MHz" in texts and "X1 / ohm" in texts, "axis titles with units")


def solve_puts_the_resonance_at_3000_mhz():
    """The length found gives, by --resonance from the target, fres within the search window of
    3000 MHz; and the sweep, which converts the termination at each frequency, sees X1 within the
    window at the target (a 0.5 pF end once came out 17.30 mm, +19.9 ohm at 2000 MHz)."""
    for inputs, target in [(["--C", "0", "--fringing"], "3000"),
                           (["--C", "0.5", "--fringing"], "2000"),
                           (["--C", "3", "--n", "1", "--w1", "3", "--Er", "9.8"], "900")]:
        solution = json.loads(run_ok(*inputs, "--solve-l", "--target-fres", target))
        check(list(solution)[:2] == ["version", "model"] and solution["goal"] == "fres_MHz"
              and solution["f_MHz"] == float(target) and solution["target"] == float(target)
              and all(k in solution for k in ["l_mm", "reached", "steps", "X1_ohm", "C1_pF",
                                              "L1_nH"]), f"keys {solution}")
        length = repr(solution["l_mm"])
        search = json.loads(run_ok(*inputs, "--resonance", "--state", "--f", target, "--l", length))
        fres = search["fres"]
        check(fres is not None and bits(fres) == bits(solution["reached"]),
              f"{inputs}: {search} {solution}")
        again = json.loads(run_ok(*inputs, "--resonance", "--f", target, "--l", length))
        check(again["fres_MHz"] == solution["reached"], f"{inputs}: {again} {solution}")
        for key in ["X1_ohm", "C1_pF", "L1_nH"]:
            check(again[key] == solution[key], f"{inputs}: {key} {again[key]} {solution[key]}")
        # The window |X1| <= 0.01 ohm spans 0.02 ohm over the slope of X1 in f, taken from the
        # search's last two trials; the target and fres both lie in it.
        (f1, x1), (f2, x2) = search["trials"][-2:]
        window = 0.02 / ((x2 - x1) / (f2 - f1))
        check(abs(fres - float(target)) <= window, f"{inputs}: fres {fres}, window {window} MHz")
        row = read_csv(run_ok(*inputs, "--l", length,
                              "--sweep", f"{target}:{target}:1"))[0]
        check(abs(row["X1_ohm"]) <= 0.01, f"{inputs}: the sweep at {target} MHz sees {row}")


def solve_reaches_a_reactance_target_as_calc_shows_it():
    inputs = ["--C", "0", "--fringing"]
    for target, field in [("--target-X", "X1_ohm"), ("--target-C", "C1_pF"),
                          ("--target-L", "L1_nH")]:
        solution = json.loads(run_ok(*inputs, "--solve-l", target, "7.5"))
        single = json.loads(run_ok(*inputs, "--l", repr(solution["l_mm"])))
        check(bits(single[field]) == bits(solution["reached"]), f"{target}: {solution} {single}")
        check(solution["goal"] == field and solution[field] == solution["reached"],
              f"{target}: {solution}")
        for key in ["X1_ohm", "C1_pF", "L1_nH"]:
            check(single[key] == solution[key], f"{target}: {key} {single[key]} {solution[key]}")
        check(abs(solution["reached"] - 7.5) < 1e-3, f"{target}: {solution}")


def errors_say_what_is_wrong():
    bad = [
        (["--sweep", "1:2"], 2, "F1:F2:N"),
        (["--sweep", "5:5:3"], 2, "differ"),
        (["--sweep", "0:10:3", "--log"], 2, "--sweep 0:10:3: F1 0: the allowed range is F1 > 0 MHz"),
        (["--sweep", "10:-1:3"], 2, "--sweep 10:-1:3: F2 -1: the allowed range is F2 > 0 MHz"),
        (["--sweep", "1:2:0"], 2, "--sweep 1:2:0: N 0: the allowed range is 1 <= N <= 100000"),
        (["--touchstone", "x.s1p"], 2, "need --sweep"),
        (["--json"], 2, "need --sweep"),
        (["--sweep", "1:2:3", "--z0", "75"], 2, "--z0 needs --touchstone"),
        (["--sweep", "1:2:3", "--z0", "0"], 2, "--z0"),
        (["--sweep", "1:2:3", "--resonance"], 2, "cannot be combined"),
        (["--sweep", "1:2:3", "--solve-l", "--target-X", "1"], 2, "cannot be combined"),
        (["--solve-l"], 2, "needs a target"),
        (["--target-X", "5"], 2, "need --solve-l"),
        (["--solve-l", "--target-X", "5", "--target-C", "1"], 2, "one target"),
        (["--solve-l", "--target-X", "five"], 2, "not a number"),
        (["--solve-l", "--target-fres", "-5"], 2, "the allowed range is target-fres > 0 MHz"),
        (["--solve-l", "--target-X", "1e30"], 1, "no length from 0 to"),
        (["--n", "-1", "--solve-l", "--target-X", "5"], 2, "--n -1: the allowed range is 1 <= n"),
        (["--sweep", "1:2:3", "--touchstone", "/nonexistent/folder/x.s1p"], 1, "/nonexistent"),
    ]
    for args, status, text in bad:
        got, out, err = run(*args)
        check(got == status and text in err, f"{args}: status {got}, stderr {err!r}")
        # A usage mistake is one line that points at the help, not the help itself.
        check(status != 2 or (err.count("\n") == 1 and "strav calc --help" in err
                              and "usage" not in err), f"{args}: one line, {err!r}")
    status, out, _ = run("--help")
    for option in ["--sweep F1:F2:N", "--log", "--json", "--touchstone FILE", "--z0 OHM",
                   "--plot FILE", "--solve-l", "--target-X OHM", "--target-C PF", "--target-L NH",
                   "--target-fres MHZ"]:
        check(status == 0 and option in out, f"--help lacks {option}")


def jobs_change_no_byte():
    """--jobs N computes on N threads; the output, files and status are those of one thread."""
    # A huge inductor at n = 3000: overflows from about 1700 MHz on, results below; an open stub
    # at n = 32767 over 300 frequencies; a solve with its steps, and one that finds no length.
    cases = [
        ["--L", "3e37", "--n", "3000", "--sweep", "1:6000:301"],
        ["--L", "3e37", "--n", "3000", "--sweep", "10:6000:120", "--log", "--json"],
        ["--C", "0", "--fringing", "--n", "32767", "--sweep", "100:6000:300"],
        ["--C", "0", "--fringing", "--n", "2000", "--solve-l", "--target-fres", "3000"],
        ["--L", "10", "--solve-l", "--target-fres", "3000"],
        ["--model", "hjkj", "--C", "0", "--fringing", "--n", "2000", "--sweep", "100:6000:200"],
        ["--model", "hjkj", "--C", "0", "--fringing", "--n", "500", "--solve-l", "--target-X", "30"],
    ]
    with tempfile.TemporaryDirectory() as folder:
        for args in cases:
            results = []
            for jobs in (["--jobs", "1"], [], ["--jobs", "3"], ["--jobs=64"]):
                files = ["--touchstone", os.path.join(folder, "s.s1p"),
                         "--plot", os.path.join(folder, "p.svg")] if "--sweep" in args else []
                got = run(*args, *files, *jobs)
                written = tuple(open(f, "rb").read() for f in files[1::2])
                results.append((got, written))
            check(all(r == results[0] for r in results[1:]),
                  f"{args}: the output differs between --jobs 1 and more threads")
            check(results[0][0][0] in (0, 1) and (results[0][0][1] or results[0][0][2]),
                  f"{args}: {results[0][0]}")
        faulted = run(*cases[0])[1]
        check(",Overflow" in faulted, "the first sweep has faulted rows")
    for args, text in [(["--sweep", "1:2:3", "--jobs", "0"],
                        "--jobs 0: the allowed range is 1 <= jobs <= 1024"),
                       (["--sweep", "1:2:3", "--jobs", "two"], "--jobs: not a number: \"two\""),
                       (["--sweep", "1:2:3", "--jobs", "2000"], "1 <= jobs <= 1024"),
                       (["--sweep", "1:2:3", "--jobs"], "--jobs needs a value"),
                       (["--jobs", "2"], "--jobs needs --sweep, --solve-l or --tolerance")]:
        got, _, err = run(*args)
        check(got == 2 and text in err, f"{args}: status {got}, stderr {err!r}")
    status, out, _ = run("--help")
    check(status == 0 and "--jobs N" in out, "--help lacks --jobs N")


def one_number_every_way():
    """For every model and a table of stubs: the length solve's own check, `--sweep F:F:1 --json`
    and `strav calc --f F` at the length found give X1, C1, L1 and R1 in every digit; and a
    resonance run at a length solved for fres gives the fres the solve claims, to the last
    digit."""
    stubs = [["--C", "0", "--fringing"], ["--C", "0.7", "--n", "1", "--w1", "2"],
             ["--L", "12", "--n", "5", "--fringing"], ["--X", "-40", "--n", "3"],
             ["--n", "13", "--w1", "2.5", "--w2", "0.8"]]
    compared = 0
    for model in ["h75", "hjkj"]:
        losses = ["--tand", "0.005"] if model == "hjkj" else []
        for stub in stubs:
            inputs = [*stub, "--model", model, *losses, "--f", "1500"]
            solution = json.loads(run_ok(*inputs, "--solve-l", "--target-X", "20"))
            length = repr(solution["l_mm"])
            f = repr(solution["f_MHz"])
            single = json.loads(run_ok(*inputs, "--l", length, "--f", f))
            row = json.loads(run_ok(*inputs, "--l", length, "--sweep", f"{f}:{f}:1",
                                    "--json"))["rows"][0]
            keys = ["X1_ohm", "C1_pF", "L1_nH"] + (["R1_ohm"] if model == "hjkj" else [])
            for key in keys:
                check(solution[key] == single[key] == row[key],
                      f"{model} {stub}: {key} solve {solution[key]!r}, calc {single[key]!r}, "
                      f"sweep {row[key]!r}")
            check(row["f_MHz"] == single["f_MHz"] == solution["f_MHz"], f"{model} {stub}: f")
            compared += 1
        for stub, target in [(stubs[0], "2400"), (stubs[1], "2400"),
                             (["--C", "3", "--n", "1", "--w1", "3", "--Er", "9.8"], "900")]:
            inputs = [*stub, "--model", model, *losses]
            solution = json.loads(run_ok(*inputs, "--solve-l", "--target-fres", target))
            found = json.loads(run_ok(*inputs, "--resonance", "--f", target, "--l",
                                      repr(solution["l_mm"])))
            check(found["fres_MHz"] == solution["reached"],
                  f"{model} {stub}: resonance at the solved length {found['fres_MHz']!r}, "
                  f"the solve {solution['reached']!r}")
    check(compared == 2 * len(stubs), f"{compared} stubs compared")


CHECKS = {f.__name__: f for f in [
    sweep_rows_equal_single_calcs, sweep_json_has_the_csv_rows,
    touchstone_reads_back_to_the_same_s11, touchstone_reads_in_scikit_rf,
    plot_marks_every_series_resonance, solve_puts_the_resonance_at_3000_mhz,
    solve_reaches_a_reactance_target_as_calc_shows_it, errors_say_what_is_wrong,
    jobs_change_no_byte, one_number_every_way]}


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
