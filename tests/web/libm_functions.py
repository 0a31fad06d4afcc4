#!/usr/bin/env python3
"""Which mathematical functions give other doubles in the web build: libm_functions.c built with
the system's compiler (glibc) and with Emscripten (musl), run on the same arguments; prints, for
each function, how many of its 1000000 results differ and by how much. Run by hand:

    tests/web/libm_functions.py         (needs cc, emcc and node; scripts/web.sh installs them)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["atan", "sin", "cos", "log", "sqrt", "log10", "pow", "exp", "tanh", "cosh", "sinh"]


def main():
    source = os.path.join(HERE, "libm_functions.c")
    env = dict(os.environ)
    env["NODE_PATH"] = "/usr/share/nodejs" + (":" + env["NODE_PATH"] if env.get("NODE_PATH") else "")
    with tempfile.TemporaryDirectory() as folder:
        native = os.path.join(folder, "native")
        web = os.path.join(folder, "web.js")
        flags = ["-O2", "-ffp-contract=off"]
        subprocess.run(["cc", *flags, source, "-o", native, "-lm"], check=True)
        subprocess.run(["emcc", *flags, source, "-o", web], check=True, env=env)
        native_lines = subprocess.run([native], capture_output=True, text=True, check=True).stdout
        web_lines = subprocess.run(["node", "--no-experimental-fetch", web], capture_output=True,
                                   text=True, check=True).stdout
    native_rows = [line.split() for line in native_lines.splitlines()]
    web_rows = [line.split() for line in web_lines.splitlines()]
    if len(native_rows) != len(web_rows):
        print("the two builds gave different numbers of lines")
        return 1
    for k, name in enumerate(NAMES):
        # Results of one sign whose bit patterns are n apart lie n units in the last place apart.
        apart = [abs(int(a[k], 16) - int(b[k], 16)) for a, b in zip(native_rows, web_rows)
                 if a[k] != b[k]]
        print(f"{name}: {len(apart)} of {len(native_rows)} results differ"
              + (f", by at most {max(apart)} ulp" if apart else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
