"""The skipped tests that ./test lists, read from CTest's JUnit file: a GoogleTest skip with a
message of one or more lines, a Python test that exits with the skip status after "skipped: ...",
a skip without a reason, and tests that passed or failed (not listed).

    skip_reasons_test.py SKIP_REASONS_PY
"""

import os
import subprocess
import sys
import tempfile

# As ctest --output-junit writes it (CMake 3.25).
RESULTS = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux" tests="5" failures="1" disabled="0" skipped="3" hostname="" time="1">
  <testcase name="Folder.ReadOnly" classname="Folder.ReadOnly" time="0.01" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] Folder.ReadOnly
/src/tests/folder_test.cpp:62: Skipped
this user can write
into a read-only folder
[  SKIPPED ] Folder.ReadOnly (12 ms)
</system-out>
  </testcase>
  <testcase name="window_session" classname="window_session" time="0.1" status="notrun">
    <skipped message="Skipped"/>
    <system-out>skipped: missing xdotool, xwd
</system-out>
  </testcase>
  <testcase name="quiet" classname="quiet" time="0.1" status="notrun">
    <skipped message="Skipped"/>
    <system-out></system-out>
  </testcase>
  <testcase name="Passing.One" classname="Passing.One" time="0.1" status="run">
    <system-out>skipped: a line a passing test printed
</system-out>
  </testcase>
  <testcase name="Failing.One" classname="Failing.One" time="0.1" status="fail">
    <failure message="Failed"/>
    <system-out>boom</system-out>
  </testcase>
</testsuite>
"""

EXPECTED = """
3 skipped:
  Folder.ReadOnly: this user can write into a read-only folder
  window_session: missing xdotool, xwd
  quiet: Skipped
"""


def main():
    script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "results.xml")
        with open(path, "w") as f:
            f.write(RESULTS)
        shown = subprocess.run([sys.executable, script, path], capture_output=True, text=True,
                               timeout=60)
        assert shown.returncode == 0, shown.stderr
        assert shown.stdout == EXPECTED, "printed:\n%s\nexpected:\n%s" % (shown.stdout, EXPECTED)

        with open(path, "w") as f:
            f.write(RESULTS.replace('skipped="3"', 'skipped="0"').split("<testcase")[0] +
                    "</testsuite>\n")
        none = subprocess.run([sys.executable, script, path], capture_output=True, text=True,
                              timeout=60)
        assert none.returncode == 0 and none.stdout == "", "with no skips: %r" % none.stdout

        missing = subprocess.run([sys.executable, script, os.path.join(folder, "none.xml")],
                                 capture_output=True, text=True, timeout=60)
        assert missing.returncode == 1 and "no test results" in missing.stdout, missing.stdout
    print("skip reasons: GoogleTest and Python skips listed with their reasons, others not")
    return 0


if __name__ == "__main__":
    sys.exit(main())
