"""The window as a person uses it: the program in a window on a virtual X display (Xvfb), keys
typed with xdotool, and after each step the window's picture compared pixel for pixel, once the
whole-number scale is taken out, with the PNG of a headless run of the same keys. F7 ends it, and
the settings file must be the one the headless run saves.

    window_session_test.py STRAV        (starts Xvfb itself; exit 77 when a tool is missing)
"""

import ctypes
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_tools as tools  # noqa: E402

SETTLE_SECONDS = 40  # generous: the machine may be busy
DISPLAY_SIZE = (1920, 1200)

# Key-script tokens as xdotool key names; other characters are typed as text.
XDOTOOL_KEYS = {"<Enter>": "Return", "<Tab>": "Tab", "<Right>": "Right", "<Left>": "Left",
                "<Up>": "Up", "<Down>": "Down", "<F7>": "F7", "<F1>": "F1", "<F11>": "F11",
                "<Del>": "Delete",
                " ": "space",
                # xdotool types a character the keymap lacks by remapping a spare key for a
                # moment, and a busy program may read the press after the mapping is undone. Ctrl+U
                # gives the same key text, 21. (Text input of the section sign is tested on its
                # own, with the window's events.)
                "\u00a7": "ctrl+u"}


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=60)


def type_key(key):
    if key in XDOTOOL_KEYS:
        xdotool("key", XDOTOOL_KEYS[key])
    else:
        xdotool("type", key)


def screenshot(window):
    """The window's picture as (width, height, rows of 3-byte RGB)."""
    data = subprocess.run(["xwd", "-id", window, "-silent"], check=True, capture_output=True,
                          timeout=60).stdout
    field = [int.from_bytes(data[4 * i:4 * i + 4], "big") for i in range(25)]
    (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _, bits_per_pixel,
     bytes_per_line, _, red_mask, green_mask, blue_mask, _, _, colours) = field[:20]
    assert pixmap_format == 2 and bits_per_pixel == 32, "expected a 32-bit ZPixmap"
    pixels = data[header_size + 12 * colours:]
    order = "little" if byte_order == 0 else "big"
    # Where red, green and blue sit in a pixel's four bytes.
    offsets = []
    for mask in (red_mask, green_mask, blue_mask):
        assert mask in (0xFF, 0xFF00, 0xFF0000, 0xFF000000), "unexpected colour mask %x" % mask
        index = (mask.bit_length() - 1) // 8
        offsets.append(index if order == "little" else 3 - index)
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        row = bytearray(width * 3)
        for channel, offset in enumerate(offsets):
            row[channel::3] = line[offset::4]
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


def find_window():
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^STRAV$"],
                           capture_output=True, text=True, timeout=60)
    assert found.stdout.split(), "the window did not appear"
    return found.stdout.split()[0]


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def terminated(strav, references):
    """SIGTERM ends the run as F7 does: the settings are saved, the status is 0."""
    with tempfile.TemporaryDirectory() as folder:
        program = subprocess.Popen([strav, "--window"], cwd=folder, stderr=subprocess.PIPE)
        try:
            window = find_window()
            png = references.start_page[0]
            assert tools.wait_until(lambda: differences(screenshot(window), png) == 0,
                                    SETTLE_SECONDS), "the start screen differs from headless"
            program.terminate()
            status = program.wait(timeout=60)
            assert status == 0, "SIGTERM: status %d" % status
            saved = read_file(os.path.join(folder, "strav1.dat"))
            assert saved == references.start_settings, "SIGTERM saved %r" % saved
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()


def close_window(window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW); the
    virtual display has no window manager, and xdotool can only destroy or kill a window."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    assert display, "cannot open the display"
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def as_ordinary_user(env):
    """The command prefix and environment that run a program as a user who is not root (root
    writes into any folder), or None when that cannot be arranged."""
    if os.geteuid() != 0:
        return [], env
    if shutil.which("setpriv") is None:
        return None
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None
    env = dict(env)
    # The display's cookie, readable by that user.
    cookie = env.get("XAUTHORITY")
    if cookie:
        copy = tempfile.NamedTemporaryFile(prefix="strav-xauth-", delete=False)
        with open(cookie, "rb") as f:
            copy.write(f.read())
        copy.close()
        os.chmod(copy.name, 0o644)
        env["XAUTHORITY"] = copy.name
    env["HOME"] = "/"
    prefix = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
              "--clear-groups", "--"]
    return prefix, env


def refused_close(strav, references):
    """In a folder that cannot be written, closing the window keeps it open with the reason at
    (3,26), as F7 shows it; a second close while the reason stands ends the run without saving,
    status 1 and the reason on standard error. Returns False when no user who is not root could be
    found to run it."""
    user = as_ordinary_user(os.environ)
    if user is None:
        return False
    prefix, env = user
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as out:
        os.chmod(folder, 0o555)
        os.chmod(out, 0o777)
        probe = subprocess.run(prefix + ["sh", "-c", "echo > probe"], cwd=folder, env=env,
                               capture_output=True, timeout=60)
        if probe.returncode == 0:
            return False  # this user writes into a read-only folder
        reason = b"strav: strav1.dat was not saved: Permission denied\n"
        # The headless run of the same keys ending in F7 shows the reason and, as its keys then
        # run out with the edit unsaved, fails the same way.
        png = os.path.join(out, "page.png")
        headless = subprocess.run(prefix + [strav, "--headless", "--keys", "l33<Enter><F7>",
                                            "--png", png], cwd=folder, env=env,
                                  capture_output=True, timeout=60)
        assert headless.returncode == 1 and headless.stderr == reason, \
            "headless F7 in a read-only folder: status %d, %r" % (headless.returncode,
                                                                  headless.stderr)
        refused = read_file(png)
        with tempfile.TemporaryDirectory() as scratch:
            edited = tools.run_headless(strav, "l33<Enter>", scratch)[0]
        program = subprocess.Popen(prefix + [strav, "--window"], cwd=folder, env=env,
                                   stderr=subprocess.PIPE)
        try:
            window = find_window()
            # Keys typed before the window shows its page may be lost.
            assert tools.wait_until(
                lambda: differences(screenshot(window), references.start_page[0]) == 0,
                SETTLE_SECONDS), "the start screen differs from headless"
            for key in ["l", "3", "3", "<Enter>"]:
                type_key(key)
            assert tools.wait_until(lambda: differences(screenshot(window), edited) == 0,
                                    SETTLE_SECONDS), "the edit differs from headless"
            close_window(window)
            assert tools.wait_until(lambda: differences(screenshot(window), refused) == 0,
                                    SETTLE_SECONDS), \
                "after the close the window does not show the reason as F7 does"
            assert program.poll() is None, "the window closed although nothing was saved"
            close_window(window)
            status = program.wait(timeout=60)
            error = program.stderr.read()
            assert status == 1, "the second close: status %d" % status
            assert error.endswith(reason), "the second close said %r" % error
            assert os.listdir(folder) == [], "the folder changed: %s" % os.listdir(folder)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            if env.get("XAUTHORITY") != os.environ.get("XAUTHORITY"):
                os.unlink(env["XAUTHORITY"])
    return True


def window_icon(window):
    """The width and height of the first picture in the window's _NET_WM_ICON, and how many of
    its pixels are not transparent; None when the window has no icon."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    assert display, "cannot open the display"
    try:
        atom = x11.XInternAtom(display, b"_NET_WM_ICON", 0)
        kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), \
            ctypes.c_ulong()
        data = ctypes.c_void_p()
        x11.XGetWindowProperty(display, int(window), atom, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                               ctypes.byref(format_), ctypes.byref(count), ctypes.byref(after),
                               ctypes.byref(data))
        if not data.value or format_.value != 32 or count.value < 2:
            return None
        # Format 32 comes as C longs: width, height, then width * height ARGB pixels.
        words = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
        width, height = words[0], words[1]
        opaque = sum(1 for i in range(min(width * height, count.value - 2))
                     if words[2 + i] >> 24)
        x11.XFree(data)
        return width, height, opaque
    finally:
        x11.XCloseDisplay(display)


def window_size(window):
    shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                           capture_output=True, text=True, timeout=60).stdout
    values = dict(line.split("=", 1) for line in shape.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def reshaped(window, png):
    """A resized window keeps the page whole: scaled by the largest whole number, centred."""
    # Within the display, or the screenshot would be cut off.
    xdotool("windowmove", window, "0", "0")
    xdotool("windowsize", window, "1500", "1100")
    assert tools.wait_until(lambda: window_size(window) == (1500, 1100) and
                            differences(screenshot(window), png) == 0, SETTLE_SECONDS), \
        "the resized window does not show the page scaled by 2 between bars"


def kept_whole(window, png):
    """A window cannot be made smaller than the page: shrunk below 640x480 (as a user drags it,
    here with no window manager to hold it), it comes back to at least that size and shows the
    page at scale 1, every digit as it is. Full screen (F11) with no window manager covers the
    display with the page at a whole-number scale, and F11 again gives the window back."""
    xdotool("windowmove", window, "0", "0")
    xdotool("windowsize", window, "500", "400")

    def whole():
        width, height = window_size(window)
        return width >= 640 and height >= 480 and differences(screenshot(window), png) == 0

    assert tools.wait_until(whole, SETTLE_SECONDS), \
        "shrunk to 500x400 the window is %dx%d and does not show the page at scale 1" % (
            window_size(window))
    before = window_size(window)
    type_key("<F11>")
    assert tools.wait_until(lambda: window_size(window) == DISPLAY_SIZE and
                            differences(screenshot(window), png) == 0, SETTLE_SECONDS), \
        "in full screen the window is %dx%d and differs from the page in %d pixels" % (
            window_size(window) + (differences(screenshot(window), png),))
    type_key("<F11>")
    assert tools.wait_until(lambda: window_size(window) == before and
                            differences(screenshot(window), png) == 0, SETTLE_SECONDS), \
        "after full screen the window is %dx%d, not %dx%d as before" % (
            window_size(window) + before)


def session(strav, references):
    with tempfile.TemporaryDirectory() as folder:
        program = subprocess.Popen([strav, "--window"], cwd=folder, stderr=subprocess.PIPE)
        try:
            window = find_window()
            icon = window_icon(window)
            assert icon is not None, "the window hands the window manager no icon"
            assert icon[:2] == (64, 64) and icon[2] > 64 * 64 // 2, "the icon is %r" % (icon,)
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
            reshaped(window, references.pages[-1][0])
            kept_whole(window, references.pages[-1][0])
            type_key(tools.EXIT)
            status = program.wait(timeout=60)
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
        references = tools.References(sys.argv[2])
        session(sys.argv[2], references)
        terminated(sys.argv[2], references)
        refused = refused_close(sys.argv[2], references)
        print("window session: every step matched the headless page, also shrunk and in full "
              "screen; settings saved alike, after F7 and after SIGTERM; an icon for the window manager; " +
              ("a close that cannot save is refused once, then ends with status 1" if refused
               else "the close in a read-only folder skipped (no user who is not root)"))
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tools.need_tools("xvfb-run", "Xvfb", "xauth", "xdotool", "xwd")
    strav = os.path.abspath(sys.argv[1])
    screen = "-screen 0 %dx%dx24" % DISPLAY_SIZE
    result = subprocess.run(["xvfb-run", "-a", "-s", screen, sys.executable,
                             os.path.abspath(__file__), "--on-display", strav], timeout=300)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
