"""The window as a person uses it: the program in a window on a virtual X display (Xvfb), keys
typed with xdotool, and after each step the window's picture compared pixel for pixel, once the
whole-number scale is taken out, with the PNG of a headless run of the same keys. F7 ends it, and
the settings file must be the one the headless run saves.

    window_session_test.py STRAV        (starts Xvfb itself; exit 77 when a tool is missing)
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_tools as tools  # noqa: E402

SETTLE_SECONDS = 15

# Key-script tokens as xdotool key names; other characters are typed as text.
XDOTOOL_KEYS = {"<Enter>": "Return", "<Tab>": "Tab", "<Right>": "Right", "<Left>": "Left",
                "<Up>": "Up", "<Down>": "Down", "<F7>": "F7", "<F1>": "F1", "<Del>": "Delete",
                " ": "space"}


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def type_key(key):
    if key in XDOTOOL_KEYS:
        xdotool("key", XDOTOOL_KEYS[key])
    else:
        xdotool("type", key)


def screenshot(window):
    """The window's picture as (width, height, rows of 3-byte RGB)."""
    data = subprocess.run(["xwd", "-id", window, "-silent"], check=True, capture_output=True,
                          timeout=20).stdout
    field = [int.from_bytes(data[4 * i:4 * i + 4], "big") for i in range(25)]
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _, bits_per_pixel,
     bytes_per_line, _, red_mask, green_mask, blue_mask, _, _, colours) = field[:20]
    assert pixmap_format == 2 and bits_per_pixel == 32, "expected a 32-bit ZPixmap"
    pixels = data[header_size + 12 * colours:]
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(red_mask, shift(red_mask)), (green_mask, shift(green_mask)),
              (blue_mask, shift(blue_mask))]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        row = bytearray()
        for x in range(width):
            value = int.from_bytes(line[4 * x:4 * x + 4], order)
            row += bytes((value & mask) >> s for mask, s in shifts)
        rows.append(bytes(row))
    return width, height, rows


def page_area(width, height):
    scale = min(width // 640, height // 480)
    assert scale >= 1, "window smaller than the page: %dx%d" % (width, height)
    return (width - 640 * scale) // 2, (height - 480 * scale) // 2, scale


def differences(shot, png):
    """How many page pixels the window shows differently (0: the same picture)."""
    width, height, rows = shot
    _, _, page_rows = tools.png_rgb_rows(png)
    left, top, scale = page_area(width, height)
    wrong = 0
    for y, page_row in enumerate(page_rows):
        scaled = b"".join(page_row[3 * x:3 * x + 3] * scale for x in range(640))
        for dy in range(scale):
            shown = rows[top + y * scale + dy][3 * left:3 * (left + 640 * scale)]
            if shown != scaled:
                wrong += sum(1 for x in range(640 * scale) if shown[3 * x:3 * x + 3] !=
                             scaled[3 * x:3 * x + 3]) // scale
    return wrong // scale


def session(strav, references):
    with tempfile.TemporaryDirectory() as folder:
        program = subprocess.Popen([strav, "--window"], cwd=folder, stderr=subprocess.PIPE)
        try:
            found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                    "^STRAV$"], capture_output=True, text=True, timeout=20)
            window = found.stdout.split()[0] if found.stdout.split() else None
            assert window, "the window did not appear"
            for n, (step, (png, _)) in enumerate(zip(tools.STEPS, references.pages), 1):
                for key in step:
                    type_key(key)
                wrong = tools.wait_until(lambda: differences(screenshot(window), png) == 0,
                                         SETTLE_SECONDS)
                shot = screenshot(window)
                if not wrong:
                    raise AssertionError("after step %d %s the window differs from the headless "
                                         "page in %d pixels" % (n, step, differences(shot, png)))
                previous = references.pages[n - 2][0] if n > 1 else None
                if previous and previous != png:
                    # The comparison itself must see a change the step made.
                    assert differences(shot, previous) > 0, "step %d changed nothing" % n
            type_key(tools.EXIT)
            status = program.wait(timeout=20)
            assert status == 0, "the program ended with status %d: %s" % (
                status, program.stderr.read().decode(errors="replace"))
            with open(os.path.join(folder, "strav1.dat"), "rb") as f:
                saved = f.read()
            assert saved == references.settings, "saved %r, headless saved %r" % (
                saved, references.settings)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--on-display":
        session(sys.argv[2], tools.References(sys.argv[2]))
        print("window session: every step matched the headless page; settings saved alike")
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tools.need_tools("xvfb-run", "Xvfb", "xauth", "xdotool", "xwd")
    strav = os.path.abspath(sys.argv[1])
    result = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                             os.path.abspath(__file__), "--on-display", strav], timeout=300)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
