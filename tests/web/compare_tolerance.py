#!/usr/bin/env python3
"""The web build's tolerance study against the native one: the same seed must draw the same
samples (the generator and the normal quantile are the program's own, not the libraries'), so
the whole output, the histogram included, is the same byte for byte, in reactance mode and with
--resonance, for both distributions.

    tests/web/compare_tolerance.py NATIVE_STRAV WEB_STRAV_JS
"""
import os
import subprocess
import sys
import tempfile

STUDIES = [
    ["--C", "0", "--fringing", "--tolerance", "w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1",
     "--spec", "X1=-1200:-1100", "--samples", "3000", "--seed", "7"],
    ["--C", "0", "--fringing", "--resonance", "--tolerance", "l=0.2,Er=2%,h=3%",
     "--distribution", "uniform", "--spec", "fres=3800:3900", "--samples", "1000"],
    ["--L", "3", "--n", "1", "--w1", "2", "--tolerance", "w1=10%,L=5%,f=20", "--f", "900",
     "--samples", "3000", "--seed", "123456789"],
]


def run(command, histogram):
    done = subprocess.run(command + ["--histogram", histogram], capture_output=True, text=True,
                          timeout=600)
    with open(histogram, "rb") as f:
        return done.returncode, done.stdout, done.stderr, f.read()


def main():
    native, web = sys.argv[1], sys.argv[2]
    if not os.path.isfile(web):
        print(f"no web build at {web}")
        return 77
    differing = 0
    with tempfile.TemporaryDirectory() as folder:
        for number, study in enumerate(STUDIES):
            ours = run([native, "calc", *study], os.path.join(folder, f"native{number}.svg"))
            theirs = run(["node", "--no-experimental-fetch", web, "calc", *study],
                         os.path.join(folder, f"web{number}.svg"))
            if ours != theirs:
                differing += 1
                print("differs:", " ".join(study))
                print("  native:", ours[:3])
                print("  web:   ", theirs[:3])
    print(f"{differing} of {len(STUDIES)} studies differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
