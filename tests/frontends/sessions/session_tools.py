"""What the window and terminal session tests share: the headless reference run, a PNG reader,
and the key steps of a session written once in the key-script notation."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def skip(reason):
    print("skipped: " + reason)
    sys.exit(SKIP)


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        skip("missing " + ", ".join(missing))


# A session: each step is typed, then the screen must settle to what a headless run of all steps
# so far shows. Steps end where the program waits, so no key is typed ahead of a wait for a new
# press. The section sign is character 21, the key that blanks the screen; the space after it
# brings the screen back. F7 ends it with the settings saved.
STEPS = [
    ["l", "2", "5", "<Enter>"],
    ["<Right>", "<Right>", "<Left>"],
    ["<Tab>"],
    ["\u00a7"],
    [" "],
]
EXIT = "<F7>"


def script(steps):
    return "".join(key if key != "<" else "<lt>" for step in steps for key in step)


def run_headless(strav, keys, folder):
    """Runs the program headless in `folder`; returns (page PNG bytes, text dump)."""
    result = subprocess.run(
        [strav, "--headless", "--keys", keys, "--png", "page.png", "--screen", "screen.txt"],
        cwd=folder, capture_output=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError("headless run of %r: status %d, %s" %
                             (keys, result.returncode, result.stderr.decode(errors="replace")))
    with open(os.path.join(folder, "page.png"), "rb") as f:
        png = f.read()
    with open(os.path.join(folder, "screen.txt"), encoding="utf-8") as f:
        dump = f.read()
    return png, dump


class References:
    """Headless runs of the session's steps: the page after each step, and the settings file the
    whole session with F7 leaves."""

    def __init__(self, strav):
        self.strav = strav
        self.pages = []  # (png, dump) after each step
        for n in range(1, len(STEPS) + 1):
            with tempfile.TemporaryDirectory() as folder:
                self.pages.append(run_headless(strav, script(STEPS[:n]), folder))
        self.settings = saved_settings(strav, script(STEPS) + EXIT)
        # A run asked to end from outside at once saves what F7 at once saves.
        self.start_page = self.pages_for("")
        self.start_settings = saved_settings(strav, EXIT)

    def pages_for(self, keys):
        with tempfile.TemporaryDirectory() as folder:
            return run_headless(self.strav, keys, folder)


def saved_settings(strav, keys):
    with tempfile.TemporaryDirectory() as folder:
        run_headless(strav, keys, folder)
        with open(os.path.join(folder, "strav1.dat"), "rb") as f:
            return f.read()


def png_rgb_rows(png):
    """The rows of an 8-bit RGB PNG (no interlace) as bytes, 3 per pixel."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, data = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(data[0:4], "big"), int.from_bytes(data[4:8], "big")
            assert data[8] == 8 and data[9] == 2 and data[12] == 0, "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += data
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def wait_until(check, seconds, interval=0.25):
    """Calls check() until it returns a true value or the time is up; returns its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = check()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)
