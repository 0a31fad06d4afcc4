"""Differential test: `strav calc` against the Python reading of the same rules, bit for bit.

usage: differential_test.py STRAV [CASES] [SEED]
Random inputs over wide ranges, both modes, every termination kind, fringing on and off, with
faults included; every stored field of the record (`strav calc --state`), fres, walks and the
trials must agree exactly, and every number is written as the shortest decimal that gives its
single back. tests/calc/calc_command_test.py holds the same numbers in the batch vocabulary.
"""
import json
import random
import struct
import subprocess
import sys

import reference_model as ref

FIELDS = ["Er", "h", "t", "w1", "w2", "n", "l", "f", "C2", "X2", "L2", "enteredC", "enteredL",
          "enteredX", "mode", "fringingOn", "tuningStep", "C1", "L1", "X1", "Zo", "eeff", "vf",
          "dl", "Cf", "lOverLambda", "fSaved", "fPrev", "xPrev", "fNext"]


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


def text(x):
    return "%.9g" % x


def significant_digits(number):
    mantissa = number.lower().split("e")[0]
    digits = "".join(c for c in mantissa if c.isdigit()).strip("0")
    return max(len(digits), 1)


def longer_than_needed(number):
    """Whether a number of the output has a digit to spare: a shorter decimal gives the same
    single."""
    value = ref.f32(float(number))
    digits = significant_digits(number)
    if digits == 1:
        return False
    try:
        return ref.f32(float("%.*e" % (digits - 2, value))) == value
    except ref.Fault:  # the shorter decimal lies beyond the single range
        return False


def random_case(rng):
    pick = lambda lo, hi: ref.f32(rng.uniform(lo, hi))
    case = dict(Er=pick(1, 12), h=pick(0.05, 5), t=pick(0, 100), w1=pick(0.02, 12),
                w2=pick(0.02, 12), n=rng.choice([1, 1, 2, 3, 5, 8, 13, 40, rng.randint(-3, 64)]),
                l=pick(-5, 60), f=pick(0, 8000))
    if rng.random() < 0.1:
        case[rng.choice(["h", "t", "w1", "w2", "f", "l"])] = 0.0
    if rng.random() < 0.05:
        case["Er"] = pick(-2, 1)
    kind = rng.choice(["", "c", "c", "c", "l", "x"])
    value = {"": None, "c": pick(0, 50), "l": pick(0, 200), "x": pick(-800, 800)}[kind]
    if value is not None and rng.random() < 0.3:
        value = 0.0
    return case, kind, value, rng.random() < 0.5, rng.random() < 0.4


# The worked examples, each giving only the inputs that differ from the program's defaults, so
# that the defaults themselves are compared too.
FIXED_CASES = [
    ({}, "c", 0.0, True, False), ({}, "c", 0.0, True, True), ({}, "c", 0.0, False, True),
    ({"n": 1, "w1": 3.0}, "c", 0.0, True, True), ({}, "c", 5.0, False, True),
    ({}, "l", 10.0, False, False), ({}, "l", 10.0, False, True), ({}, "", None, False, False),
    ({"f": 0.0}, "", None, False, False), ({"n": -3}, "x", -50.0, True, False),
    ({"n": 0}, "c", 0.0, False, False),
]


# The physical ranges every line model holds its inputs to: outside them `strav calc` refuses the
# command line (status 2) before any pass. The screen's model takes any length.
def outside_the_ranges(case):
    s = ref.new_state(**case)
    return not (s["Er"] >= 1 and s["h"] > 0 and s["t"] >= 0 and s["w1"] > 0 and s["w2"] > 0
                and s["n"] >= 1 and s["f"] > 0)


def run_reference(case, kind, value, fringing, resonance):
    if outside_the_ranges(case):
        return {"usage error": True}
    s = ref.new_state(**case)
    if kind:
        s["terminationKind"] = kind
        s["entered" + kind.upper()] = value
    s["fringingOn"] = 1 if fringing else 0
    try:
        s, search = ref.calc(s, resonance)
    except ref.Fault as fault:
        return {"fault": str(fault)}
    out = dict(s)
    if resonance:
        out["fres"], trials = search
        out["walks"], out["trials"] = len(trials), trials
    return out


def run_program(strav, case, kind, value, fringing, resonance):
    # --state: the screen's whole record under its own names, with the search's walks and trials.
    args = [strav, "calc", "--state"]
    for name in ["Er", "h", "t", "w1", "w2", "l", "f"]:
        if name in case:
            args += ["--" + name, text(case[name])]
    if "n" in case:
        args += ["--n", str(case["n"])]
    if kind:
        args += ["--" + kind.upper(), text(value)]
    if fringing:
        args.append("--fringing")
    if resonance:
        args.append("--resonance")
    done = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if done.returncode == 2:
        return args, {"usage error": done.stdout == "" and done.stderr.count("\n") == 1,
                      "longer than needed": []}
    numbers = []
    out = json.loads(done.stdout, parse_float=lambda t: numbers.append(t) or float(t))
    out["longer than needed"] = [t for t in numbers if longer_than_needed(t)]
    return args, out


def differences(expected, actual):
    if actual["longer than needed"]:
        return ["longer than needed"]
    if "usage error" in expected or "usage error" in actual:
        return [] if expected.get("usage error") == actual.get("usage error") else ["usage error"]
    if "fault" in expected or "fault" in actual:
        return [] if expected.get("fault") == actual.get("fault") else ["fault"]
    wrong = [name for name in FIELDS if bits(expected[name]) != bits(actual[name])]
    if expected["terminationKind"] != actual["terminationKind"]:
        wrong.append("terminationKind")
    if "fres" in expected:
        if (expected["fres"] is None) != (actual["fres"] is None) or (
                expected["fres"] is not None and bits(expected["fres"]) != bits(actual["fres"])):
            wrong.append("fres")
        if expected["walks"] != actual["walks"]:
            wrong.append("walks")
        elif any(bits(a) != bits(b) or bits(x) != bits(y)
                 for (a, x), (b, y) in zip(expected["trials"], actual["trials"])):
            wrong.append("trials")
    return wrong


def main():
    strav = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    failures = 0
    everyCase = FIXED_CASES + [random_case(rng) for _ in range(cases)]
    for case in everyCase:
        expected = run_reference(*case)
        args, actual = run_program(strav, *case)
        wrong = differences(expected, actual)
        if wrong:
            failures += 1
            if failures <= 10:
                print("MISMATCH in", wrong, "for:", " ".join(args[1:]))
                for name in wrong:
                    print("   ", name, "expected", expected.get(name), "got", actual.get(name))
    refused = sum(1 for case in everyCase if outside_the_ranges(case[0]))
    print(f"{len(everyCase) - failures} of {len(everyCase)} cases agree "
          f"({refused} outside the ranges, refused as usage errors)")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
