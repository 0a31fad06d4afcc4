#!/usr/bin/env python3
"""The window and terminal front-ends as modules: the program itself links none of their
libraries, finds the modules beside it or in lib/strav/ of an installed layout, and says clearly
when one is missing, unloadable or of another build. No code of a module runs unless the module,
its folder and that folder's parent belong to root or the user and no one else may write them,
and the file is whole and stamped by this build.

usage: frontend_modules_test.py STRAV WINDOW_MODULE TERMINAL_MODULE FOREIGN_MODULE
"""
import os
import pty
import pwd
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


def on_terminal(program, *args, env=None):
    """Runs with standard input and output on a pseudo-terminal (standard error a pipe)."""
    controller, device = pty.openpty()
    try:
        done = subprocess.run([program, *args], stdin=device, stdout=device, stderr=subprocess.PIPE,
                              text=True, timeout=60,
                              env=dict(env if env is not None else NO_DISPLAY, TERM="dumb"))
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


    def trace_env(self, **more):
        """The environment under which the foreign module leaves a trace when its code runs."""
        self.trace = os.path.join(self.folder, "foreign module ran")
        return dict(NO_DISPLAY, STRAV_FOREIGN_MODULE_RAN=self.trace, **more)

    def assert_not_run(self):
        self.assertFalse(os.path.exists(self.trace), "the foreign module's code ran")

    def test_a_module_of_another_build_is_refused_before_any_of_its_code_runs(self):
        layout = Layout(os.path.join(self.folder, "foreign"),
                        [("lib", "strav-window.so", FOREIGN), ("bin", "strav-terminal.so", FOREIGN)])
        done = run(layout.strav, "--window", env=self.trace_env())
        self.assertEqual(done.returncode, 2)
        self.assertIn("belongs to another build of strav", done.stderr)
        done = on_terminal(layout.strav, "--terminal", env=self.trace_env())
        self.assertEqual(done.returncode, 2)
        self.assertIn("belongs to another build of strav", done.stderr)
        self.assert_not_run()
        # A module of ours whose stamp is not this build's: refused by its file alone.
        with open(TERMINAL, "rb") as f:
            module = bytearray(f.read())
        stamp = re.search(rb"STRAV\0\0\0([0-9a-f]{16})\0", module)
        self.assertIsNotNone(stamp, "no stamp in " + TERMINAL)
        module[stamp.start(1)] ^= 1
        layout = Layout(os.path.join(self.folder, "restamped"),
                        [("lib", "strav-terminal.so", bytes(module))])
        done = on_terminal(layout.strav, "--terminal")
        self.assertEqual(done.returncode, 2)
        self.assertIn("belongs to another build of strav", done.stderr)

    def test_a_module_anyone_else_could_have_put_there_is_not_loaded(self):
        others = [u.pw_uid for u in pwd.getpwall() if u.pw_uid not in (0, os.geteuid())]

        def writable(mode):
            return lambda path: os.chmod(path, os.stat(path).st_mode | mode)

        def owned_by_another(path):
            os.chown(path, others[0], -1)

        cases = [("the folder group-writable", "folder", writable(0o020), "can be written by others"),
                 ("the folder's parent world-writable", "parent", writable(0o002),
                  "can be written by others"),
                 ("the file group-writable", "file", writable(0o020), "can be written by others"),
                 ("a symbolic link", "link", None, "is a symbolic link")]
        if os.geteuid() == 0 and others:
            cases += [("the file another user's", "file", owned_by_another, "belongs to another user"),
                      ("the folder another user's", "folder", owned_by_another,
                       "belongs to another user")]
        for place in ("bin", "lib"):
            for name, what, change, message in cases:
                with self.subTest(place=place, case=name):
                    root = os.path.join(self.folder, place + "-" + name.replace(" ", "_"))
                    layout = Layout(root, [(place, "strav-window.so", FOREIGN)])
                    module = os.path.join(layout.bin if place == "bin" else layout.lib,
                                          "strav-window.so")
                    if what == "link":
                        os.rename(module, module + ".real")
                        os.symlink(module + ".real", module)
                    else:
                        target = {"file": module, "folder": os.path.dirname(module),
                                  "parent": os.path.dirname(os.path.dirname(module))}[what]
                        change(target)
                    done = run(layout.strav, "--window", env=self.trace_env())
                    self.assertEqual(done.returncode, 2)
                    self.assertIn("the window front-end is not loaded: ", done.stderr)
                    self.assertIn(message, done.stderr)
                    # Chosen by default with a display named: refused, and said so.
                    done = run(layout.strav, env=self.trace_env(DISPLAY=":nowhere"))
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(message, done.stderr)
                    self.assert_not_run()

    def test_a_module_cut_short_is_refused_with_a_message_not_a_bus_error(self):
        with open(TERMINAL, "rb") as f:
            module = f.read()
        for size in (0, 3, 10, 64, 200, 4096, len(module) // 2, len(module) - 100, len(module) - 1):
            with self.subTest(size=size):
                layout = Layout(os.path.join(self.folder, "cut-%d" % size),
                                [("lib", "strav-terminal.so", module[:size])])
                done = on_terminal(layout.strav, "--terminal")
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn("the terminal front-end cannot be loaded: ", done.stderr)
                if size >= 64:
                    self.assertIn("is damaged, cut short", done.stderr)


if __name__ == "__main__":
    STRAV, WINDOW, TERMINAL, FOREIGN = (os.path.abspath(p) for p in sys.argv[1:5])
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
