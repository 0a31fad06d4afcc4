#!/usr/bin/env python3
"""The examples of the README and the manual page, run as they stand.

README: an indented line that begins with "$ " is a command; the indented lines after it, up to
the next command or the end of the block, are what it prints. The commands of one block run in
order in one empty folder (so that a file one writes, another can read), with build/strav standing
for the program under test. The printed text must be the shown text, blanks aside (a long line may
be shown folded over several lines); "..." in the shown text stands for any text.

Manual page: every command of an example (.EX ... .EE) that uses the program in batch or headless
must run with status 0 (the page shows no output to compare); one that starts the interactive
program on a display is listed as not run.

usage: doc_examples_test.py STRAV README.md strav.1.in
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile


def readme_blocks(text):
    """[(line number, [(command, [shown lines])])]: the README's example blocks."""
    blocks, block, command = [], None, None
    for number, line in enumerate(text.splitlines(), 1):
        indented = line.startswith("    ")
        stripped = line.strip()
        if indented and stripped.startswith("$ "):
            if block is None:
                block = (number, [])
                blocks.append(block)
            command = (stripped[2:], [])
            block[1].append(command)
        elif block is not None and indented and stripped:
            command[1].append(stripped)
        elif block is not None and not stripped:
            continue  # a blank line inside a block
        else:
            block, command = None, None
    return blocks


def shown_pattern(lines):
    """A regular expression of the shown text: blanks as any blanks, "..." as any text."""
    text = " ".join(lines)
    parts = [re.escape(part) for part in text.split("...")]
    pattern = ".*?".join(parts)
    pattern = re.sub(r"(\\ )+", r"\\s+", pattern)
    return re.compile(r"\s*" + pattern + r"\s*", re.S)


def run(command, strav, folder):
    command = re.sub(r"(^|\s)build/strav(?=\s|$)", lambda m: m.group(1) + shlex.quote(strav), command)
    return subprocess.run(["bash", "-c", command], cwd=folder, capture_output=True, text=True,
                          timeout=120, stdin=subprocess.DEVNULL)


def check_readme(strav, path):
    failures, count = [], 0
    with open(path, encoding="utf-8") as f:
        blocks = readme_blocks(f.read())
    for number, commands in blocks:
        with tempfile.TemporaryDirectory() as folder:
            for command, shown in commands:
                count += 1
                result = run(command, strav, folder)
                where = f"README.md:{number}: $ {command}"
                if result.returncode != 0:
                    failures.append(f"{where}\n  status {result.returncode}: {result.stderr.strip()}")
                elif shown and not shown_pattern(shown).fullmatch(result.stdout):
                    failures.append(f"{where}\n  shows:  {' '.join(shown)}\n  prints: "
                                    + " ".join(result.stdout.split()))
    return failures, count


def man_commands(text):
    """[(line number, command)] of the page's examples, continuation lines joined."""
    commands, inside, pending = [], False, None
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith(".EX"):
            inside = True
            continue
        if line.startswith(".EE"):
            inside = False
            continue
        if not inside:
            continue
        # Undo the page's escapes: \- is -, \e is \, \(aq is '.
        plain = line.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
        if pending:
            pending = (pending[0], pending[1] + " " + plain.strip())
        else:
            pending = (number, plain.strip())
        if pending[1].endswith("\\"):
            pending = (pending[0], pending[1][:-1].rstrip())
            continue
        commands.append(pending)
        pending = None
    return commands


def check_man_page(strav, path):
    failures, count, skipped = [], 0, []
    with open(path, encoding="utf-8") as f:
        commands = man_commands(f.read())
    for number, command in commands:
        words = shlex.split(command)
        if not words or words[0] != "strav":
            continue
        batch = len(words) > 1 and words[1] in ("calc", "line", "synth", "match", "fit")
        if not batch and "--headless" not in words and "--help" not in words:
            skipped.append(f"strav.1.in:{number}: {command} (starts the interactive program)")
            continue
        count += 1
        with tempfile.TemporaryDirectory() as folder:
            result = run("build/" + command, strav, folder)
        if result.returncode != 0:
            failures.append(f"strav.1.in:{number}: {command}\n  status {result.returncode}: "
                            + result.stderr.strip())
    return failures, count, skipped


def main():
    strav, readme, man_page = (os.path.abspath(a) for a in sys.argv[1:4])
    failures, readme_count = check_readme(strav, readme)
    man_failures, man_count, skipped = check_man_page(strav, man_page)
    failures += man_failures
    for line in skipped:
        print("not run:", line)
    print(f"{readme_count} README commands and {man_count} manual page commands run")
    for failure in failures:
        print("FAIL:", failure)
    if readme_count == 0 or man_count == 0:
        print("FAIL: no examples found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
