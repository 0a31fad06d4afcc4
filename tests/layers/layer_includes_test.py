#!/usr/bin/env python3
"""Each layer includes only the layers below it: a source file's project includes are checked
against the folders its layer may reach."""
import pathlib
import re
import sys

# The folders each layer's sources may include from (its own folder always).
ALLOWED = {
    "base": {"base"},
    "calc": {"base", "calc"},
    "analysis": {"base", "calc", "analysis"},
    "console": {"base", "console"},
    "screen": {"base", "calc", "console", "screen"},
    "control": {"base", "calc", "console", "screen", "control"},
    "frontends": {"base", "console", "frontends"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    faults = []
    for layer, allowed in ALLOWED.items():
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for included in INCLUDE.findall(source.read_text()):
                top = included.split("/")[0]
                if "/" in included and top not in allowed:
                    faults.append(f"{source.relative_to(root)} includes {included}")
                if ".." in included.split("/"):
                    faults.append(f"{source.relative_to(root)} reaches up with {included}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
