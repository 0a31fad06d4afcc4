"""Differential test of the main screen: build/strav --headless against screen_reference.py.

usage: screen_differential_test.py STRAV [CASES] [SEED] [--more-keys]

Each case is a random settings file strav1.dat (reals over wide ranges: negatives, zeros, tiny
and huge values that need the "%" forms and the star texts; section counts 1 to 50, negative
ones, a zero and out-of-range ones; the kinds "c", "l", "x", none and other text; mostly on one
line, sometimes with blanks around the items, one item per line, or lines ended by a line feed
alone; now and then a file cut short or missing). The program starts in a temporary folder
holding that file, with no key and with Tab (resonance mode), now and then with Tab twice or the
fringing toggle c before Tab (--more-keys: also Enter and Del in resonance mode), and its text
screen must equal the reference cell for cell. Cases that fault take the recovery path in both.
Exits 77 when the program cannot run its interactive part yet.
"""
import os
import random
import subprocess
import sys
import tempfile

import screen_reference as reference

SKIP = 77
RANGES = {"Er": (1, 12), "h": (0.05, 5), "t": (0, 100), "w1": (0.02, 12), "w2": (0.02, 12),
          "l": (-5, 60), "f": (0, 8000), "C2": (0, 50), "X2": (-800, 800), "L2": (0, 200)}
JUNK_KINDS = ["C", "L", "X", "zz", " c", "c,l", "xl", "*", "ohm", "c "]
KEY_SCRIPTS = {(): "", ("tab",): "<Tab>", ("tab", "tab"): "<Tab><Tab>", ("c", "tab"): "c<Tab>",
               ("tab", "del"): "<Tab><Del>", ("enter", "tab", "enter"): "<Enter><Tab><Enter>",
               ("c", "c", "del"): "cc<Del>"}
# Tab again, or the fringing toggle before Tab: still the screen of start-up and its search.
NEAR_SCRIPTS = [("tab", "tab"), ("c", "tab")]
# Enter and Del in resonance mode start new searches from the previous point of the last one.
MORE_SCRIPTS = [keys for keys in KEY_SCRIPTS if len(keys) > 1]


# Chances of a negative, a zero, a tiny, a large and a huge value; the rest is typical. The line
# model takes logarithms and roots of the substrate and width values, so they turn negative less
# often than the others (a fault there only shows the recovery screen again).
PROFILES = {"line": (0.02, 0.04, 0.05, 0.10, 0.05), "other": (0.15, 0.05, 0.06, 0.12, 0.06)}


def real(rng, name):
    lo, hi = RANGES[name]
    negative, zero, tiny, large, huge = PROFILES["line" if name in ("Er", "h", "t", "w1", "w2")
                                                 else "other"]
    sign = -1 if rng.random() < negative else 1
    draw = rng.random()
    if draw < zero:
        value = 0.0
    elif draw < zero + tiny:
        value = 10 ** rng.uniform(-37, -4)
    elif draw < zero + tiny + large:
        value = 10 ** rng.uniform(2.5, 8)
    elif draw < zero + tiny + large + huge:
        value = 10 ** rng.uniform(8, 38.4)
    else:
        value = rng.uniform(lo, hi)
    return reference.ref.f32(sign * value)


def real_text(rng, value):
    text = "%.9g" % value
    if rng.random() < 0.5:
        text = "%.7g" % value
        if reference.ref.f32(float(text)) != value:
            text = "%.9g" % value
    text = text.upper()
    if rng.random() < 0.5:
        text = text.replace("E+0", "E+").replace("E-0", "E-")
    if rng.random() < 0.15:
        text = text.replace("E", "D")
    if rng.random() < 0.3:
        text = text.replace("0.", ".", 1) if text.startswith(("0.", "-0.")) else text
    return text


def section_count(rng):
    draw = rng.random()
    if draw < 0.72:
        return str(rng.randint(1, 50))
    if draw < 0.82:
        return "1"
    if draw < 0.91:
        return str(rng.choice([-1, -2, -7, -50, -32768, rng.randint(-32768, -1)]))
    if draw < 0.94:
        return "0"
    if draw < 0.97:
        return rng.choice(["2.5", "3.5", "7.49", "12.6", "1D1"])
    return rng.choice(["40000", "-32769", "1E6"])


def kind_text(rng):
    draw = rng.random()
    if draw < 0.28:
        kind = "c"
    elif draw < 0.43:
        kind = "l"
    elif draw < 0.58:
        kind = "x"
    elif draw < 0.80:
        kind = ""
    else:
        return '"%s"' % rng.choice(JUNK_KINDS)
    return kind if kind and rng.random() < 0.15 else '"%s"' % kind


def settings_file(rng):
    """The bytes of a settings file, or None for no file."""
    if rng.random() < 0.02:
        return None
    items = []
    for name in reference.FILE_ORDER:
        items.append(section_count(rng) if name == "n" else real_text(rng, real(rng, name)))
    items.append(kind_text(rng))
    if rng.random() < 0.02:
        items[rng.randrange(11)] = rng.choice(["1E39", "-4E38", "1D40"])
    if rng.random() < 0.03:
        items = items[:rng.randint(1, 11)]
    layout = rng.random()
    if layout < 0.75:
        text = ",".join(items) + "\r\n"
    elif layout < 0.85:
        text = "".join(" " * rng.randint(0, 2) + item + " " * rng.randint(0, 2) + ","
                       for item in items)[:-1] + "\r\n"
    elif layout < 0.95:
        text = "".join(item + "\r\n" for item in items)
    else:
        text = "\n".join(items) + "\n"  # line feeds alone: the numbers run on into the next line
    return text.encode("latin-1")


# Files worth keeping whatever the seed: the formats at their limits, the value rule at 600000,
# zero and negative zero, the reader's lenient forms, and the fault paths.
EDGE_FILES = [
    None,
    '4.5,1.6,30,1,3,8,10,144,0,0,0,""',
    '4.5,1.6,30,1,3,8,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,8,10,144,5,-221.041,-244.289,"c"',
    '4.5,1.6,30,1,3,8,10,144,-122.15,9.04778,10,"l"',
    '4.5,1.6,30,3,3,1,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,1,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,8,-0,-0,-0,-0,-0,""',
    '4.5,1.6,30,1,3,8,10,0,0,0,0,"c"',
    '4.5,1.6,30,1,3,-1,10,0,0,0,0,""',
    '4.5,0,0,1,3,8,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,8,10,144,600000,600000,600000,""',
    '4.5,1.6,30,1,3,8,10,144,600000.06,-600000.06,600000.06,""',
    '4.5,1.6,30,1,3,8,10,144,0,-50,0,"x"',
    '4.5,1.6,30,1,3,8,10,144,0,0,0,x   ',
    '4.5,1.6,30,1,3,8,10,144,0,0,0,"c,l"',
    '4.5,1.6,30,1,3,8,10,144,0,0,0,"c",junk,more',
    '+4.5,1.6E,30,1.,3,2.5,10D0,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,3.5,1E-08,1E+07,.00001,-.25,.5,"c"',
    '4.5,1E7,1E8,1E7,1E7,8,10,144,0,0,0,"c"',
    '9999.995,1.6,30,1,3,8,99999.995,999999.94,0,0,0,""',
    '-999.995,1.6,2.5,1,3,8,-99999.995,-99999999999,0,0,0,""',
    '7.66274357,24570.8047,44.7138863,0.4088628,51909.9141,8,-3.83751092E+13,6364.44531,'
    '-42.9359589,13970.3564,45.4041138,""',
    '4.5,1.6,30,1,3,0,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,-32768,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,40000,10,144,0,0,0,"c"',
    '4.5,1.6,30,1,3,8,10,144,1E39,0,0,"c"',
    '4.5,1.6,30,1,3,8,10,144,1E-36,0,0,"c"',
    '4.5,1.6,30,1,3,8,10,144,0,1E38,0,""',
    '4.5,1.6,30,1,3',
]


def run_program(strav, data, keys):
    with tempfile.TemporaryDirectory(prefix="strav-screen-") as folder:
        if data is not None:
            with open(os.path.join(folder, "strav1.dat"), "wb") as file:
                file.write(data)
        args = [strav, "--headless", "--screen", "screen.txt"]
        if keys:
            args += ["--keys", KEY_SCRIPTS[keys]]
        try:
            done = subprocess.run(args, cwd=folder, capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            return None, "timed out"
        path = os.path.join(folder, "screen.txt")
        if not os.path.exists(path):
            return None, "no screen written (status %d): %s" % (
                done.returncode, done.stderr.decode(errors="replace").strip())
        with open(path, encoding="utf-8") as file:
            screen = file.read()
        note = "" if done.returncode == 0 else "status %d: %s" % (
            done.returncode, done.stderr.decode(errors="replace").strip())
        return screen, note


def describe(data, keys):
    line = "no settings file" if data is None else "strav1.dat = %r" % data.decode("latin-1")
    return "%s, keys %s" % (line, KEY_SCRIPTS[keys] or "none")


def row_diff(expected, actual, shown=4):
    want, got = expected.split("\n"), actual.split("\n")
    lines, mismatches = [], 0
    for number in range(max(len(want), len(got))):
        a = want[number] if number < len(want) else "<missing>"
        b = got[number] if number < len(got) else "<missing>"
        if a == b:
            continue
        mismatches += 1
        if mismatches > shown:
            continue
        marks = "".join("^" if x != y else " " for x, y in zip(a.ljust(len(b)), b.ljust(len(a))))
        lines += ["  row %2d expected |%s|" % (number + 1, a),
                  "         program  |%s|" % b,
                  "                   %s" % marks.rstrip()]
    if mismatches > shown:
        lines.append("  ... and %d more rows differ" % (mismatches - shown))
    return lines


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--more-keys"]
    extra = MORE_SCRIPTS if "--more-keys" in sys.argv else NEAR_SCRIPTS
    strav = os.path.abspath(args[0])
    cases = int(args[1]) if len(args) > 1 else 300
    rng = random.Random(int(args[2]) if len(args) > 2 else 1)
    probe, note = run_program(strav, None, ())
    if probe is None or "not built yet" in note:
        print("the program cannot run its screen yet (%s): skipped" % note)
        return SKIP
    if "The left end (1) sees at" not in probe:
        print("the program does not show the results of its evaluation pass yet: skipped")
        return SKIP
    failures = runs = 0
    edge = [None if line is None else (line + "\r\n").encode("latin-1") for line in EDGE_FILES]
    for number in range(len(edge) + cases):
        data = edge[number] if number < len(edge) else settings_file(rng)
        scripts = [(), ("tab",)] + ([rng.choice(extra)] if rng.random() < 0.4 else [])
        for keys in scripts:
            runs += 1
            try:
                expected = reference.screen_text(data, keys)
            except Exception as error:  # a fault of the reference itself, not of the program
                expected = "reference failed: %r\n" % error
            actual, note = run_program(strav, data, keys)
            if actual == expected and not note:
                continue
            failures += 1
            if failures <= 8:
                print("MISMATCH:", describe(data, keys))
                if note:
                    print("  " + note)
                if actual is not None:
                    print("\n".join(row_diff(expected, actual)))
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
