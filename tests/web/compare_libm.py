#!/usr/bin/env python3
"""The web build's `strav calc` (WebAssembly under node, musl's libm) against the native one
(glibc's libm) over random cases, in reactance mode and with --resonance: every case must give
the same output and exit status, byte for byte. Prints the count of differing cases per mode and
the first few differences.

    tests/web/compare_libm.py [--count N] [--seed S] [--jobs J] NATIVE_STRAV WEB_STRAV_JS
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def number(rng, low, high, logarithmic=False):
    """A decimal of 1 to 7 significant digits in [low, high], as a person or a script types it;
    now and then a power of two, whose shortest decimal is the writer's hardest case."""
    if low > 0 and rng.random() < 0.05:
        power = rng.randint(math.ceil(math.log2(low)), math.floor(math.log2(high)))
        return repr(2.0 ** power)
    if logarithmic:
        value = low * (high / low) ** rng.random()
    else:
        value = low + (high - low) * rng.random()
    return f"{value:.{rng.randint(1, 7)}g}"


def random_case(rng, resonance, model):
    """The inputs of one case: every input drawn over the range a design uses, and beyond it."""
    args = [
        "--Er", number(rng, 1.0, 16.0, True),
        "--h", number(rng, 0.05, 10.0, True),
        "--t", number(rng, 0.0, 150.0),
        "--w1", number(rng, 0.01, 20.0, True),
        "--w2", number(rng, 0.01, 20.0, True),
        "--n", str(rng.choice([1, 1, 2, 3, 5, 8, 8, 13, rng.randint(1, 64)])),
        "--l", number(rng, 0.1, 500.0, True),
        "--f", number(rng, 1.0, 30000.0, True),
    ]
    termination = rng.choice(["", "C", "L", "X"])
    if termination == "C":
        args += ["--C", number(rng, 0.0, 30.0)]
    elif termination == "L":
        args += ["--L", number(rng, 0.0, 200.0)]
    elif termination == "X":
        args += ["--X", number(rng, -1000.0, 1000.0)]
    if rng.random() < 0.5:
        args.append("--fringing")
    if resonance:
        args.append("--resonance")
    if model != "h75":
        args += ["--model", model]
    return args


def run_native(strav, args):
    run = subprocess.run([strav, "calc", *args], capture_output=True, check=False)
    return run.stdout.decode(), run.returncode


def run_web_chunk(web_js, cases):
    lines = "".join(json.dumps(args) + "\n" for args in cases)
    run = subprocess.run(["node", "--no-experimental-fetch", os.path.join(HERE, "calc_many.cjs"), web_js],
                         input=lines.encode(), capture_output=True, check=True)
    # Each case: its output, the record separator, its status and a line end.
    outputs, statuses = [], []
    text = run.stdout.decode()
    position = 0
    while True:
        marker = text.find("\x1e", position)
        if marker < 0:
            break
        end = text.index("\n", marker)
        outputs.append(text[position:marker])
        statuses.append(int(text[marker + 1:end]))
        position = end + 1
    if len(outputs) != len(cases):
        raise RuntimeError(f"the web build answered {len(outputs)} of {len(cases)} cases")
    return list(zip(outputs, statuses))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("web_js")
    parser.add_argument("--count", type=int, default=100000, help="cases per mode")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--models", default="h75",
                        help="comma-separated line models: h75 (the screen's, the default), hjkj")
    options = parser.parse_args()

    rng = random.Random(options.seed)
    total_differing = 0
    for model, resonance in [(m, r) for m in options.models.split(",") for r in (False, True)]:
        mode = ("resonance" if resonance else "reactance") + ("" if model == "h75" else f", {model}")
        cases = [random_case(rng, resonance, model) for _ in range(options.count)]
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            native = list(pool.map(lambda args: run_native(options.native, args), cases, chunksize=64))
            size = (len(cases) + options.jobs - 1) // options.jobs
            chunks = [cases[i:i + size] for i in range(0, len(cases), size)]
            web = [result for chunk in pool.map(lambda c: run_web_chunk(options.web_js, c), chunks)
                   for result in chunk]
        differing = [i for i in range(len(cases)) if native[i] != web[i]]
        faults = sum(1 for output, status in native if status != 0)
        print(f"{mode}: {len(differing)} of {len(cases)} cases differ "
              f"({faults} of them end in a fault natively)")
        for i in differing[:5]:
            print("  strav calc " + " ".join(cases[i]))
            print("    native: " + native[i][0].strip() + f" (status {native[i][1]})")
            print("    web:    " + web[i][0].strip() + f" (status {web[i][1]})")
        total_differing += len(differing)
    return 1 if total_differing else 0


if __name__ == "__main__":
    sys.exit(main())
