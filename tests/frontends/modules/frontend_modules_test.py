#!/usr/bin/env python3
"""The window and terminal front-ends as modules: the program itself links none of their
libraries, finds the modules beside it or in lib/strav/ of an installed layout, and says clearly
when one is missing, unloadable or of another build.

usage: frontend_modules_test.py STRAV WINDOW_MODULE TERMINAL_MODULE FOREIGN_MODULE
"""
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

STRAV = WINDOW = TERMINAL = FOREIGN = None
# The libraries the batch command and the headless program must not load.
DISPLAY_LIBRARIES = re.compile(r"libSDL|libX|libxcb|libwayland|libpulse|libasound|libncurses|"
                               r"libtinfo|libdbus|libdecor|libxkb", re.IGNORECASE)
NO_DISPLAY = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(program, *args, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE):
    return subprocess.run([program, *args], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          text=True, timeout=60, env=env if env is not None else NO_DISPLAY)


class Layout:
    """A copy of the program in DIR/bin with the given modules at the given places."""

    def __init__(self, folder, modules):
        self.bin = os.path.join(folder, "bin")
        self.lib = os.path.join(folder, "lib", "strav")
        os.makedirs(self.bin)
        os.makedirs(self.lib)
        self.strav = os.path.join(self.bin, "strav")
        shutil.copy2(STRAV, self.strav)
        for place, name, source in modules:
            target = os.path.join(self.bin if place == "bin" else self.lib, name)
            if isinstance(source, bytes):
                with open(target, "wb") as out:
                    out.write(source)
            else:
                shutil.copy2(source, target)


def on_terminal(program, *args):
    """Runs with standard input and output on a pseudo-terminal (standard error a pipe)."""
    controller, device = pty.openpty()
    try:
        done = subprocess.run([program, *args], stdin=device, stdout=device, stderr=subprocess.PIPE,
                              text=True, timeout=60, env=dict(NO_DISPLAY, TERM="dumb"))
    finally:
        os.close(device)
        os.close(controller)
    return done


class FrontendModules(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def test_the_program_links_no_display_library(self):
        listed = subprocess.run(["ldd", STRAV], capture_output=True, text=True, check=True).stdout
        self.assertIsNone(DISPLAY_LIBRARIES.search(listed), listed)
        # ... and neither a batch run nor a headless one loads any (what ldd lists is not all a
        # run may open), even with a display named.
        for args in (["calc", "--n", "8"], ["calc", "--sweep", "100:200:3"], ["--headless"]):
            with self.subTest(args=args):
                traced = subprocess.run(["env", "LD_DEBUG=files", STRAV, *args], cwd=self.folder,
                                        capture_output=True, text=True,
                                        env=dict(os.environ, DISPLAY=":0"))
                self.assertEqual(traced.returncode, 0, traced.stderr)
                self.assertIsNone(DISPLAY_LIBRARIES.search(traced.stderr), traced.stderr)

    def test_a_missing_module_is_named_with_the_folders_looked_in(self):
        layout = Layout(self.folder, [])
        done = run(layout.strav, "--window")
        self.assertEqual(done.returncode, 2)
        self.assertIn("strav: the window front-end is not installed: strav-window.so was looked "
                      f"for in {layout.bin}/ and {self.folder}/lib/strav/", done.stderr)
        done = on_terminal(layout.strav, "--terminal")
        self.assertEqual(done.returncode, 2)
        self.assertIn("strav: the terminal front-end is not installed: strav-terminal.so", done.stderr)
        # The batch command needs neither.
        self.assertEqual(run(layout.strav, "calc", "--n", "8").returncode, 0)
        # Asked for nothing on no display and no terminal: the usual message, nothing loaded.
        done = run(layout.strav)
        self.assertEqual(done.returncode, 2)
        self.assertIn("no display is reachable", done.stderr)

    def test_modules_are_found_beside_the_program_and_in_lib_strav(self):
        for place in ("bin", "lib"):
            with self.subTest(place=place):
                layout = Layout(os.path.join(self.folder, place),
                                [(place, "strav-window.so", WINDOW)])
                # The module is loaded and answers: there is no display here.
                done = run(layout.strav, "--window")
                self.assertEqual(done.returncode, 2)
                self.assertIn("strav: --window needs a display", done.stderr)

    def test_an_unloadable_or_foreign_module_is_refused_with_the_reason(self):
        cases = [("not a library", b"not a shared object\n", "cannot be loaded"),
                 ("another build", FOREIGN, "belongs to another build of strav")]
        for name, source, message in cases:
            with self.subTest(name):
                layout = Layout(os.path.join(self.folder, name.replace(" ", "_")),
                                [("lib", "strav-window.so", source),
                                 ("lib", "strav-terminal.so", source)])
                done = run(layout.strav, "--window")
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)
                done = on_terminal(layout.strav, "--terminal")
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)
                # The default choice on a display that names no server falls back and says why.
                done = run(layout.strav, env=dict(NO_DISPLAY, DISPLAY=":nowhere"))
                self.assertEqual(done.returncode, 2)
                self.assertIn("no display is reachable", done.stderr)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    STRAV, WINDOW, TERMINAL, FOREIGN = (os.path.abspath(p) for p in sys.argv[1:5])
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
