"""`strav calc --tolerance`, run as a user runs it: the yield against a closed form, the shares
against finite differences of strav calc itself, the same bytes on any number of threads,
failed samples counted apart, the histogram, and the usage errors.

usage: tolerance_calc_test.py STRAV CHECK   (CHECK: one of the functions named in CHECKS)
Exit status 0 passed, 1 failed.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

STRAV = None


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def run(*args):
    done = subprocess.run([STRAV, "calc", *args], capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def run_json(*args):
    status, out, err = run(*args)
    check(status == 0, f"strav calc {' '.join(args)}: status {status}, {err}")
    return json.loads(out)


def fres_of(result):
    """The resonance of a plain `strav calc --resonance` run, under either name it has had."""
    return result.get("fres_MHz", result.get("fres"))


def x1_of(result):
    return result.get("X1_ohm", result.get("X1"))


# The uniform open line: one section 3 mm wide, no fringing. h75 has no dispersion, so its
# resonance is c / (4 l sqrt(eeff)) with eeff of the width alone: fres l is one constant K.
UNIFORM = ["--n", "1", "--w1", "3", "--C", "0"]


def closed_form_yield_lies_in_the_interval():
    """l uniform in 10 +- 0.3 mm, fres in 4100..4200 MHz: the yield is the share of l in
    [K / 4200, K / 4100]."""
    products = [float(l) * fres_of(run_json(*UNIFORM, "--l", l, "--resonance"))
                for l in ("9.7", "10", "10.3")]
    K = products[1]
    # The search stops within 0.01 ohm of X1 = 0, about 1e-5 of fres: K holds to that.
    check(max(abs(p - K) for p in products) < 2e-4 * K, f"fres l is not constant: {products}")
    lo, hi = max(K / 4200, 9.7), min(K / 4100, 10.3)
    exact = (hi - lo) / 0.6
    check(0.2 < exact < 0.8, f"exact yield {exact}")
    for seed in ("1", "2", "3"):
        out = run_json(*UNIFORM, "--resonance", "--tolerance", "l=0.3", "--distribution",
                       "uniform", "--spec", "fres=4100:4200", "--samples", "4000", "--seed", seed)
        low, high = out["yield"]["ci95"]
        check(low <= exact <= high, f"seed {seed}: exact {exact} outside {low}..{high}")
        check(out["failed"] == 0 and out["result"] == "fres_MHz", f"{out}")
        check(out["sensitivity"] == {"l": 1}, f"l alone explains it all: {out['sensitivity']}")


# Etching, laminate and length of the default taper, with an open end.
TAPER = ["--C", "0", "--fringing"]
TOLERANCES = {"w1": ("--w1", 1, 0.05), "w2": ("--w2", 3, 0.1), "l": ("--l", 10, 0.3),
              "h": ("--h", 1.6, 0.08), "Er": ("--Er", 4.5, 0.2)}


def sensitivities_agree_with_finite_differences():
    """Each share against (dR/dx sigma)^2 normalised, dR/dx by central differences of strav calc
    at the nominal point over +-sigma (the singles of h75 need a step well above their grain)."""
    text = ",".join(f"{name}={tol}" for name, (_, _, tol) in TOLERANCES.items())
    for mode, result, value_of in ((["--f", "1000"], "X1_ohm", x1_of),
                                   (["--resonance"], "fres_MHz", fres_of)):
        out = run_json(*TAPER, *mode, "--tolerance", text, "--samples", "20000")
        check(out["result"] == result, f"result {out['result']}")
        squares = {}
        for name, (option, nominal, tol) in TOLERANCES.items():
            sigma = tol / 3
            up = value_of(run_json(*TAPER, *mode, option, repr(nominal + sigma)))
            down = value_of(run_json(*TAPER, *mode, option, repr(nominal - sigma)))
            squares[name] = ((up - down) / 2) ** 2
        total = sum(squares.values())
        for name, square in squares.items():
            share = out["sensitivity"][name]
            check(abs(share - square / total) <= 0.02,
                  f"{result} {name}: share {share} against {square / total}")


def jobs_change_no_byte():
    with tempfile.TemporaryDirectory() as folder:
        outputs = []
        for jobs in ("1", "3", "15"):
            svg = os.path.join(folder, f"h{jobs}.svg")
            status, out, err = run(*TAPER, "--resonance", "--tolerance",
                                   "w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1",
                                   "--spec", "fres=3400:3450", "--samples", "30000",
                                   "--jobs", jobs, "--histogram", svg)
            check(status == 0, f"--jobs {jobs}: {err}")
            with open(svg, "rb") as f:
                outputs.append((out, err, f.read()))
        check(all(o == outputs[0] for o in outputs), "the output differs between --jobs 1, 3, 15")


def failed_samples_count_outside_the_window():
    """h 1.6 mm +- 150 % uniform: a sixth of the samples have h <= 0, outside every model's range."""
    out = run_json("--C", "0", "--tolerance", "h=150%", "--distribution", "uniform",
                   "--spec", "X1=-1e6:1e6", "--samples", "3000")
    status, _, err = run("--C", "0", "--tolerance", "h=150%", "--distribution", "uniform",
                         "--spec", "X1=-1e6:1e6", "--samples", "3000")
    check(350 < out["failed"] < 650, f"failed {out['failed']}")
    check(abs(out["yield"]["value"] - (3000 - out["failed"]) / 3000) < 1e-12,
          f"every result lies in the window, every failed sample outside: {out['yield']}")
    check(f"{out['failed']} of 3000 samples gave no result" in err and "h_mm" in err,
          f"standard error: {err!r}")


def histogram_marks_the_window():
    with tempfile.TemporaryDirectory() as folder:
        svg_path = os.path.join(folder, "yield.svg")
        out = run_json(*TAPER, "--resonance", "--tolerance", "l=0.2,Er=2%", "--spec",
                       "fres=3400:3450", "--samples", "5000", "--histogram", svg_path)
        with open(svg_path) as f:
            svg = f.read()
        check(svg.startswith("<svg") or "<svg" in svg[:200], "an SVG file")
        edges = re.findall(r'<line x1="([-0-9.]+)"[^>]*stroke="#1b5e20"', svg)
        check(len(edges) == 2, f"two window edges, not {edges}")
        check(">3400</text>" in svg and ">3450</text>" in svg, "the edges labelled")
        check("fres / MHz" in svg and "yield" in svg, "the axis and the caption")
        check(out["yield"]["value"] > 0, f"{out['yield']}")


def surrogate_reports_its_error():
    """--surrogate: the quadratic's check in the output, and the study's figures close to those
    of the model itself (the screen's model is fast enough to compare with every sample)."""
    args = [*TAPER, "--resonance", "--tolerance", "w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5",
            "--spec", "fres=3400:3450", "--samples", "20000"]
    real = run_json(*args)
    surface = run_json(*args, "--surrogate", "600")
    check("surrogate" not in real, "no surrogate without --surrogate")
    s = surface["surrogate"]
    check(s["fitted"] == 600 and s["checked"] == 300, f"{s}")
    # The screen's search rounds fres to its window (about 0.1 MHz): the quadratic cannot be
    # closer than that, and should not be much worse.
    check(0 < s["rms_error"] < 0.5 and s["max_error"] < 2, f"{s}")
    check(abs(surface["yield"]["value"] - real["yield"]["value"]) < 0.01,
          f"yield {surface['yield']} against {real['yield']}")
    check(abs(surface["sigma"] - real["sigma"]) < 0.02 * real["sigma"], "sigma")
    status, _, err = run(*args, "--surrogate", "10")
    check(status == 0 and "too few samples" in err, f"a fit of 10 samples: {err!r}")


def usage_errors_name_the_mistake():
    cases = [
        (["--tolerance", "w1=abc"], "--tolerance: \"w1=abc\""),
        (["--tolerance", "w3=0.1"], "unknown input \"w3\""),
        (["--tolerance", "l=0.1,l=0.2"], "given twice"),
        (["--tolerance", "L=0.1", "--C", "0"], "end 2 is a capacitance"),
        (["--tolerance", "l=0.1", "--spec", "fres=1:2"], "needs --resonance"),
        (["--tolerance", "l=0.1", "--spec", "X1=1:2", "--resonance"], "with --resonance"),
        (["--tolerance", "l=0.1", "--spec", "R1=1:2"], "computes no loss"),
        (["--tolerance", "l=0.1", "--spec", "X1=5:5"], "is empty"),
        (["--tolerance", "l=0.1", "--spec", "X1=5:-5"], "is empty"),
        (["--tolerance", "l=0.1", "--spec", "Z=1:2"], "unknown result \"Z\""),
        (["--tolerance", "l=0.1", "--spec", "X1"], "NAME=LOW:HIGH"),
        (["--tolerance", "l=0.1", "--distribution", "gauss"], "--distribution"),
        (["--tolerance", "l=0.1", "--samples", "0"], "--samples"),
        (["--spec", "X1=1:2"], "--spec needs --tolerance"),
        (["--surrogate", "100"], "--surrogate needs --tolerance"),
        (["--tolerance", "l=0.1", "--sweep", "1:2:3"], "cannot be combined"),
    ]
    for args, text in cases:
        status, out, err = run(*args)
        check(status == 2 and text in err and len(err.strip().splitlines()) == 1 and not out,
              f"{args}: status {status}, stderr {err!r}")


CHECKS = {f.__name__: f for f in [
    closed_form_yield_lies_in_the_interval, sensitivities_agree_with_finite_differences,
    jobs_change_no_byte, failed_samples_count_outside_the_window, histogram_marks_the_window,
    surrogate_reports_its_error, usage_errors_name_the_mistake]}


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
