"""The terminal as a person uses it: the program in an 80x30 tmux pane with 24-bit colour, keys
sent with tmux send-keys, and after each step the pane's text compared with the text dump of a
headless run of the same keys (cells that show graphics as Braille or block characters are left
out), and the pane's colours checked against the colours of the headless page. F7 ends it, and the
settings file must be the one the headless run saves. The strip picture of a taper, read back
from the pane's dots, must widen from left to right, in Braille under a UTF-8 locale and in ASCII
shapes under LANG=C, where the whole screen is ASCII.

    terminal_session_test.py STRAV      (exit 77 when tmux or the tmux-direct terminfo is missing)
"""

import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_tools as tools  # noqa: E402

SETTLE_SECONDS = 40  # generous: the machine may be busy
TMUX_KEYS = {"<Enter>": "Enter", "<Tab>": "Tab", "<Right>": "Right", "<Left>": "Left",
             "<Up>": "Up", "<Down>": "Down", "<F7>": "F7", "<F1>": "F1", "<Del>": "DC",
             " ": "Space"}
COLOUR = re.compile(r"\x1b\[([0-9;]*)m")


class Pane:
    """An 80x30 tmux pane running the program."""

    panes = 0

    def __init__(self, folder, strav, columns=80, rows=30, locale="C.UTF-8", how="--terminal",
                 env=""):
        # A server of its own for every pane: a server being killed may still be found by name.
        Pane.panes += 1
        self.server = "strav-session-%d-%d" % (os.getpid(), Pane.panes)
        config = os.path.join(folder, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g status off\n")  # all 30 rows for the program
        # The shell notes the status (a busy tmux may be slow to see its child end), then keeps
        # the terminal open, to read its modes.
        self.status_path = os.path.join(folder, "status.txt")
        command = ("env -u LC_ALL -u LC_CTYPE %s TERM=tmux-direct LANG=%s %s %s "
                   "2>error.txt; echo $? >status.txt; exec sleep 300" % (env, locale, strav, how))
        self.tmux("-f", config, "new-session", "-d", "-s", "s", "-x", str(columns), "-y",
                  str(rows), "-c", folder, command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.server, *args], check=True, capture_output=True,
                              timeout=60).stdout.decode("utf-8", errors="replace")

    def show(self, variable):
        return self.tmux("display-message", "-p", "-t", "s", "#{%s}" % variable).strip()

    def type(self, key):
        if key in TMUX_KEYS:
            self.tmux("send-keys", "-t", "s", TMUX_KEYS[key])
        else:
            self.tmux("send-keys", "-t", "s", "-l", key)

    def text(self):
        rows = self.tmux("capture-pane", "-t", "s", "-p", "-N").split("\n")[:30]
        return [row.ljust(80) for row in rows + [""] * (30 - len(rows))]

    def colours(self):
        """Every 24-bit colour the pane's cells use, as (r, g, b)."""
        found = set()
        for codes in COLOUR.findall(self.tmux("capture-pane", "-t", "s", "-p", "-e")):
            parts = codes.split(";")
            for i in range(len(parts) - 4):
                if parts[i] in ("38", "48") and parts[i + 1] == "2":
                    found.add(tuple(int(p) for p in parts[i + 2:i + 5]))
        return found

    def program_pid(self):
        shell = self.show("pane_pid")
        with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
            return int(f.read().split()[0])

    def exit_status(self):
        """The program's exit status once it has ended, the terminal given back; checks both."""
        ended = tools.wait_until(lambda: os.path.exists(self.status_path) and
                                 os.path.getsize(self.status_path), SETTLE_SECONDS)
        if not ended:
            raise AssertionError("the program did not end; pane:\n" + "\n".join(self.text()))
        assert self.show("alternate_on") == "0", "the terminal was left in full-screen mode"
        with open(self.status_path) as f:
            return int(f.read())

    def close(self):
        subprocess.run(["tmux", "-L", self.server, "kill-server"], capture_output=True, timeout=20)


def is_block(character):
    """A character that shows pixels: a quarter block or a Braille pattern."""
    return 0x2580 <= ord(character) <= 0x259F or 0x2800 <= ord(character) <= 0x28FF


# The strip picture's field inside its frame: text rows 19 to 28, columns 45 to 79 (from 1).
FIELD_ROWS, FIELD_COLUMNS = range(19, 29), range(45, 80)
# The ASCII shapes of a cell's quarters (upper left 1, upper right 2, lower left 4, lower right 8).
ASCII_QUARTERS = {c: mask for mask, c in enumerate(" '`\",[/F.\\]7_LJ#")}


def braille_parts(character):
    """The dots of a Braille pattern as {(row 0..3, column 0..1)}; None for another character."""
    bits = ord(character) - 0x2800
    if not 0 <= bits <= 0xFF:
        return None
    places = [(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1), (3, 0), (3, 1)]
    return {place for n, place in enumerate(places) if bits >> n & 1}


def ascii_parts(character):
    mask = ASCII_QUARTERS.get(character)
    if mask is None:
        return None
    return {(q // 2, q % 2) for q in range(4) if mask >> q & 1}


def strip_heights(text, parts, parts_down):
    """The picture's ink read back from the pane: for every column of parts (two a cell) across
    the field, the rows of parts that show ink, top to bottom."""
    columns = []
    for column in FIELD_COLUMNS:
        for half in (0, 1):
            shown = []
            for row in FIELD_ROWS:
                found = parts(text[row - 1][column - 1])
                assert found is not None, "cell (%d, %d) shows %r, not a picture" % (
                    row, column, text[row - 1][column - 1])
                shown += [(row - FIELD_ROWS[0]) * parts_down + r for r, c in found if c == half]
            columns.append(sorted(shown))
    return columns


def widens(columns):
    """Why the strip read back does not widen from left to right as one bar, or None."""
    inked = [n for n, rows in enumerate(columns) if rows]
    if not inked:
        return "no strip in the picture"
    run = columns[inked[0]:inked[-1] + 1]
    heights = [len(rows) for rows in run]
    if any(not rows or rows[-1] - rows[0] + 1 != len(rows) for rows in run):
        return "the strip is not one bar: %s" % run
    if any(b < a for a, b in zip(heights, heights[1:])):
        return "the strip narrows somewhere: heights %s" % heights
    if heights[-1] <= heights[0]:
        return "the strip does not widen: heights %s" % heights
    middles = {rows[0] + rows[-1] for rows in run}
    if max(middles) - min(middles) > 1:
        return "the strip's halves are not about one centre line: %s" % run
    return None


def taper_pictures(strav, references):
    """The default strip, 1 to 3 mm over 10 mm in 8 sections, and the same taper over 25 mm, read
    back from the pane: in Braille under a UTF-8 locale, in ASCII shapes under LANG=C, where every
    character on the screen is ASCII and the text is the headless screen's where it is ASCII."""
    for locale, parts, parts_down in (("C.UTF-8", braille_parts, 4), ("C", ascii_parts, 2)):
        with tempfile.TemporaryDirectory() as folder:
            pane = Pane(folder, strav, locale=locale)
            try:
                for keys, (_, dump) in (([], references.start_page),
                                        (tools.STEPS[0], references.pages[0])):
                    for key in keys:
                        pane.type(key)
                    expected = [row.ljust(80) for row in dump.split("\n")[:30]]

                    def matches():
                        text = pane.text()
                        return all(s == d or not d.isascii() or FIELD_ROWS[0] - 1 <= r <= 29 and
                                   column >= 44
                                   for r, (shown, dumped) in enumerate(zip(text, expected), 1)
                                   for column, (s, d) in enumerate(zip(shown, dumped), 1))

                    assert tools.wait_until(matches, SETTLE_SECONDS), \
                        "%s, keys %s: the pane's text is not the headless screen's:\n%s" % (
                            locale, keys, "\n".join(pane.text()))
                    text = pane.text()
                    if locale == "C":
                        wrong = {c for row in text for c in row if not c.isascii()}
                        assert not wrong, "LANG=C: characters beyond ASCII %s" % sorted(wrong)
                        assert text[0].startswith("#####"), "LANG=C: the title's shade: " + text[0]
                    fault = widens(strip_heights(text, parts, parts_down))
                    assert fault is None, "%s, keys %s: %s; the picture:\n%s" % (
                        locale, keys, fault,
                        "\n".join(row[43:80] for row in text[17:29]))
                pane.type(tools.EXIT)
                assert pane.exit_status() == 0
            finally:
                pane.close()


def text_differences(shown, dump):
    """The cells whose text differs from the dump, leaving out cells shown as blocks."""
    wrong = []
    for row, (shown_row, dump_row) in enumerate(zip(shown, dump.split("\n")), 1):
        for column, (s, d) in enumerate(zip(shown_row, dump_row), 1):
            if s != d and not is_block(s):
                wrong.append((row, column, s, d))
    return wrong


def page_colours(png):
    _, _, rows = tools.png_rgb_rows(png)
    return {tuple(row[i:i + 3]) for row in rows for i in range(0, len(row), 3)}


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def session(strav, references):
    with tempfile.TemporaryDirectory() as folder:
        pane = Pane(folder, strav)
        try:
            for n, (step, (png, dump)) in enumerate(zip(tools.STEPS, references.pages), 1):
                if n == 1:
                    # The first keys go in once the program has drawn its screen.
                    tools.wait_until(lambda: "".join(pane.text()).strip(), SETTLE_SECONDS)
                for key in step:
                    pane.type(key)
                settled = tools.wait_until(lambda: not text_differences(pane.text(), dump),
                                           SETTLE_SECONDS)
                if not settled:
                    raise AssertionError("after step %d %s the pane differs from the headless "
                                         "screen in (row, column, shown, expected) %s" %
                                         (n, step, text_differences(pane.text(), dump)[:10]))
                previous = references.pages[n - 2][1] if n > 1 else None
                if previous and previous != dump:
                    assert text_differences(pane.text(), previous), "step %d changed nothing" % n
                expected = page_colours(png)
                colours_ok = tools.wait_until(lambda: pane.colours() <= expected, SETTLE_SECONDS)
                assert colours_ok, "after step %d the pane shows colours %s not on the page %s" % (
                    n, sorted(pane.colours() - expected), sorted(expected))
            pane.type(tools.EXIT)
            status = pane.exit_status()
            assert status == 0, "the program ended with status %d: %s" % (
                status, read_file(os.path.join(folder, "error.txt")))
            saved = read_file(os.path.join(folder, "strav1.dat"))
            assert saved == references.settings, "saved %r, headless saved %r" % (
                saved, references.settings)
        finally:
            pane.close()


def signalled(strav, references, signal_number):
    """SIGTERM and SIGHUP end the run as F7 does: settings saved, status 0. A crash saves nothing
    and dies of its signal. The terminal is given back every time, its modes included."""
    crash = signal_number == signal.SIGSEGV
    with tempfile.TemporaryDirectory() as folder:
        pane = Pane(folder, strav)
        try:
            dump = references.start_page[1]
            assert tools.wait_until(lambda: not text_differences(pane.text(), dump),
                                    SETTLE_SECONDS), "the start screen differs from headless"
            os.kill(pane.program_pid(), signal_number)
            status = pane.exit_status()
            assert status == (128 + signal_number if crash else 0), \
                "signal %d: status %d" % (signal_number, status)
            modes = subprocess.run(["stty", "-a", "-F", pane.show("pane_tty")], check=True,
                                   capture_output=True, text=True, timeout=20).stdout.split()
            assert "icanon" in modes and "echo" in modes, "signal %d left the terminal's modes " \
                "raw: %s" % (signal_number, " ".join(modes))
            settings = os.path.join(folder, "strav1.dat")
            if crash:
                assert not os.path.exists(settings), "a crash saved the settings"
            else:
                saved = read_file(settings)
                assert saved == references.start_settings, "signal %d saved %r" % (
                    signal_number, saved)
        finally:
            pane.close()


def signalled_unsaved(strav, references, signal_number):
    """SIGTERM and SIGHUP with a settings file that cannot be written (a folder stands in its
    place): the run ends all the same, with status 1 and the reason on standard error."""
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "strav1.dat"))
        pane = Pane(folder, strav)
        try:
            dump = references.start_page[1]
            assert tools.wait_until(lambda: not text_differences(pane.text(), dump),
                                    SETTLE_SECONDS), "the start screen differs from headless"
            os.kill(pane.program_pid(), signal_number)
            status = pane.exit_status()
            error = read_file(os.path.join(folder, "error.txt"))
            assert status == 1, "signal %d, nothing saved: status %d" % (signal_number, status)
            assert error == b"strav: strav1.dat was not saved: Path/File access error\n", \
                "signal %d, nothing saved: %r" % (signal_number, error)
        finally:
            pane.close()


def quiet_fallback(strav, references):
    """With a DISPLAY that no server answers, the program falls back to the terminal and nothing
    of the window's library reaches standard error."""
    taken = set(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else set()
    number = next(n for n in range(90, 1000) if "X%d" % n not in taken and
                  not os.path.exists("/tmp/.X%d-lock" % n))
    with tempfile.TemporaryDirectory() as folder:
        pane = Pane(folder, strav, how="",
                    env="-u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:%d" % number)
        try:
            dump = references.start_page[1]
            assert tools.wait_until(lambda: not text_differences(pane.text(), dump),
                                    SETTLE_SECONDS), "no fall back to the terminal"
            pane.type(tools.EXIT)
            assert pane.exit_status() == 0
            error = read_file(os.path.join(folder, "error.txt"))
            assert error == b"", "the fall back printed %r" % error
        finally:
            pane.close()


def too_small(strav, references):
    """A pane smaller than 80x30 gets a notice; enlarged, it shows the screen."""
    with tempfile.TemporaryDirectory() as folder:
        pane = Pane(folder, strav, 70, 24)
        try:
            notice = "STRAV needs a terminal of at least 80 columns and 30 rows;"
            assert tools.wait_until(lambda: notice in pane.tmux("capture-pane", "-t", "s", "-p"),
                                    SETTLE_SECONDS), "no notice in a 70x24 pane"
            pane.tmux("resize-window", "-t", "s", "-x", "80", "-y", "30")
            dump = references.start_page[1]
            assert tools.wait_until(lambda: not text_differences(pane.text(), dump),
                                    SETTLE_SECONDS), "the enlarged pane does not show the screen"
            pane.type(tools.EXIT)
            assert pane.exit_status() == 0
        finally:
            pane.close()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tools.need_tools("tmux", "infocmp")
    if subprocess.run(["infocmp", "tmux-direct"], capture_output=True).returncode != 0:
        tools.skip("no terminfo entry tmux-direct (package ncurses-term)")
    strav = os.path.abspath(sys.argv[1])
    references = tools.References(strav)
    session(strav, references)
    for signal_number in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV):
        signalled(strav, references, signal_number)
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        signalled_unsaved(strav, references, signal_number)
    too_small(strav, references)
    quiet_fallback(strav, references)
    taper_pictures(strav, references)
    print("terminal session: every step matched the headless screen; settings saved alike, "
          "after F7, SIGTERM and SIGHUP; a signal that cannot save ends with status 1 and the "
          "reason; the terminal given back after a crash; a small pane gets a notice; a display "
          "that does not answer falls back to the terminal quietly; a taper's picture widens, in "
          "Braille and in ASCII under LANG=C")
    return 0


if __name__ == "__main__":
    sys.exit(main())
