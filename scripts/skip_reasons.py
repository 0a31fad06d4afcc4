#!/usr/bin/env python3
"""Prints one line for every test that CTest skipped, with the reason the test gave: the message of
a GoogleTest GTEST_SKIP, or the "skipped: ..." line of a test that exits with the skip status.

    skip_reasons.py RESULTS.xml        (the JUnit file of ctest --output-junit)
"""

import sys
import xml.etree.ElementTree as ElementTree


def reason(output, fallback):
    lines = output.splitlines()
    for n, line in enumerate(lines):
        if line.startswith("skipped: "):
            return line[len("skipped: "):]
        if line.endswith(": Skipped"):
            # GoogleTest: the message follows the file and line, up to the test's result line.
            message = []
            for following in lines[n + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                message.append(following.strip())
            if any(message):
                return " ".join(m for m in message if m)
    return fallback


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        root = ElementTree.parse(sys.argv[1]).getroot()
    except (OSError, ElementTree.ParseError) as e:
        print("no test results to read skips from: %s" % e)
        return 1
    skipped = []
    for case in root.iter("testcase"):
        marker = case.find("skipped")
        if marker is None:
            continue
        output = case.findtext("system-out") or ""
        skipped.append((case.get("name"), reason(output, marker.get("message") or "no reason")))
    if skipped:
        print("\n%d skipped:" % len(skipped))
        for name, why in skipped:
            print("  %s: %s" % (name, why))
    return 0


if __name__ == "__main__":
    sys.exit(main())
