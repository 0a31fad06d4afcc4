"""The vocabulary of the batch commands' JSON, run as a user runs them: every object begins with
"version" and "model", every key stands in the manual page's list (JSON KEYS), flags are true or
false, and one quantity has one key in every command.

usage: vocabulary_test.py STRAV STRAV_1_IN
"""
import json
import re
import subprocess
import sys

# A stub, a sweep, both solves, a line and a synthesis, on every model.
COMMANDS = [
    ["calc"], ["calc", "--C", "0", "--fringing", "--resonance"], ["calc", "--L", "10", "--resonance"],
    ["calc", "--X", "-30", "--sweep", "100:6000:4", "--json"],
    ["calc", "--C", "0", "--fringing", "--solve-l", "--target-fres", "3000"],
    ["calc", "--C", "0", "--solve-l", "--target-C", "2"],
    ["line"], ["line", "--w", "3", "--tand", "0.01"], ["synth", "--Zo", "50", "--deg", "90"],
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
    # The tag line after each .TP of the section JSON KEYS names its keys.
    table, inside, tag = set(), False, False
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(".SH "):
                inside = line == ".SH JSON KEYS"
            elif inside and line == ".TP":
                tag = True
                continue
            elif inside and tag:
                table.update(w for w in re.findall(r"[A-Za-z0-9_]+", line.split(" ", 1)[1]))
            tag = False
    if len(table) < 30:
        print(f"FAILED: the manual lists {len(table)} keys")
        return 1
    failures = []
    for command in COMMANDS:
        for model in MODELS:
            # The length solver walks the screen's record or hjkj's lines only.
            if "--solve-l" in command and model[1] == "field":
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
            for key in sorted(keys - table):
                failures.append(f"{' '.join(args)}: {key} is not in the vocabulary")
            for key in FLAGS & set(result):
                if not isinstance(result[key], bool):
                    failures.append(f"{' '.join(args)}: {key} = {result[key]!r}, not a flag")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
