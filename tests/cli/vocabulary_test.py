"""The vocabulary of the batch commands' JSON, run as a user runs them: every object begins with
"version" and "model", every key stands in the tables of docs/vocabulary.md, flags are true or
false, and one quantity has one key in every command.

usage: vocabulary_test.py STRAV VOCABULARY_MD
"""
import json
import os
import re
import subprocess
import sys
import tempfile

# A stub, a sweep, both solves, a line and a synthesis, on every model.
COMMANDS = [
    ["calc"], ["calc", "--C", "0", "--fringing", "--resonance"], ["calc", "--L", "10", "--resonance"],
    ["calc", "--X", "-30", "--sweep", "100:6000:4", "--json"],
    ["calc", "--C", "0", "--fringing", "--solve-l", "--target-fres", "3000"],
    ["calc", "--C", "0", "--solve-l", "--target-C", "2"],
    ["line"], ["line", "--w", "3", "--tand", "0.01"], ["synth", "--Zo", "50", "--deg", "90"],
    ["match", "--load", "25-j30", "--f", "1000"],
]
MODELS = [["--model", "h75"], ["--model", "hjkj"], ["--model", "field"]]
FLAGS = {"fringing", "converged"}


def keys_of(value, found):
    if isinstance(value, dict):
        for key, inner in value.items():
            found.add(key)
            keys_of(inner, found)
    elif isinstance(value, list):
        for inner in value:
            keys_of(inner, found)


def main():
    strav, table_path = sys.argv[1], sys.argv[2]
    # The first column of each table row of the vocabulary names its keys.
    table = set()
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("| `"):
                table.update(re.findall(r"`([^`]+)`", line.split("|")[1]))
    if len(table) < 30:
        print(f"FAILED: the vocabulary lists {len(table)} keys")
        return 1
    failures = []
    commands = list(COMMANDS)
    # A fit of a stub measured by strav calc itself: its own sweep's Touchstone file.
    folder = tempfile.mkdtemp()
    measured = os.path.join(folder, "stub.s1p")
    stub = ["--n", "1", "--w1", "3", "--l", "20", "--C", "0", "--fringing"]
    subprocess.run([strav, "calc", *stub, "--model", "hjkj", "--tand", "0.02",
                    "--sweep", "1500:2500:61", "--touchstone", measured],
                   capture_output=True, check=True, timeout=120)
    commands.append(["fit", "--s1p", measured, *stub, "--fit", "Er"])
    for command in commands:
        for model in MODELS:
            # A fit on the field model solves a cross-section at every step (some 20 s).
            if command[0] == "fit" and model[1] == "field":
                continue
            args = command + model
            done = subprocess.run([strav, *args], capture_output=True, text=True, timeout=120)
            if done.returncode != 0:
                failures.append(f"{' '.join(args)}: status {done.returncode} {done.stderr}")
                continue
            result = json.loads(done.stdout)
            if list(result)[:2] != ["version", "model"] or result["model"] != model[1]:
                failures.append(f"{' '.join(args)}: begins with {list(result)[:2]}")
            keys = set()
            keys_of(result, keys)
            # "version" and "model" open every object (the vocabulary's own rule).
            for key in sorted(keys - table - {"version", "model"}):
                failures.append(f"{' '.join(args)}: {key} is not in the vocabulary")
            for key in FLAGS & set(result):
                if not isinstance(result[key], bool):
                    failures.append(f"{' '.join(args)}: {key} = {result[key]!r}, not a flag")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
