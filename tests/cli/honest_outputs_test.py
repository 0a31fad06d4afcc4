#!/usr/bin/env python3
"""What every command reports of its outputs, as a user relies on it: a write that fails exits
with a status that is not 0 (help and version text into a full device included); a key-script
file that is a folder, and a sweep of which no row gave a result, are failures; JSON holds no
number JSON lacks, and no message a NaN; two outputs that name one file (two "-" included), or an
output that names the settings file, are usage errors that write nothing; "-" is standard output
for every output option.

usage: honest_outputs_test.py STRAV [unittest arguments]
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

STRAV = None
SWEEP = ["calc", "--C", "0", "--fringing", "--sweep", "1000:5000:3"]
HEADLESS = ["--headless", "--keys", "l12.5<Enter>"]
NAN = re.compile(r"\b-?nan\b", re.IGNORECASE)


def run(args, folder, stdout=subprocess.PIPE, env=None):
    return subprocess.run([STRAV, *args], cwd=folder, stdout=stdout, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=120, env=env)


class HonestOutputs(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_every_write_to_a_full_standard_output_fails(self):
        commands = [["--help"], ["-h"], ["--version"], ["calc", "--help"], ["line", "--help"],
                    ["synth", "--help"], ["calc"], ["calc", *SWEEP[1:]], ["calc", "--resonance"],
                    ["line"], ["synth", "--Zo", "50"], [*HEADLESS, "--screen", "-"],
                    [*HEADLESS, "--state", "-"], [*SWEEP, "--touchstone", "-"]]
        for args in commands:
            with self.subTest(args=args):
                with open("/dev/full", "wb") as full:
                    done = run(args, self.folder, stdout=full)
                self.assertNotEqual(done.returncode, 0, done.stderr)
                self.assertIn(b"standard output", done.stderr)

    def test_a_folder_as_the_key_script_is_refused(self):
        os.mkdir(self.path("keys"))
        done = run(["--headless", "--keys-file", self.path("keys")], self.folder)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn(b"a folder, not a key script", done.stderr)
        self.assertFalse(os.path.exists(self.path("strav1.dat")))

    def test_a_sweep_without_a_result_fails(self):
        # Widths far below what the screen's model takes: every row faults.
        done = run(["calc", "--C", "0", "--w1", "1e-30", "--w2", "1e-30", "--sweep", "100:200:3"],
                   self.folder)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(b"no frequency of the sweep gave a result", done.stderr)
        # One row with a result is a sweep that went through.
        self.assertEqual(run(SWEEP, self.folder).returncode, 0)

    def test_json_holds_no_number_json_lacks_and_no_message_a_nan(self):
        cases = [["synth", "--model", "hjkj", "--Zo", "50", "--deg", "1e308"],
                 ["calc", "--model", "hjkj", "--sweep", "1e-20:100:3", "--json"],
                 ["calc", "--model", "hjkj", "--C", "1e-30", "--sweep", "1e-20:1e-10:5", "--json"],
                 ["synth", "--model", "hjkj", "--Zo", "1"], ["synth", "--model", "hjkj", "--Zo", "5000"],
                 ["synth", "--model", "hjkj", "--Zo", "50", "--h", "1e-9", "--t", "1e6"],
                 ["synth", "--model", "hjkj", "--Zo", "5", "--Er", "100", "--f", "100000"],
                 ["synth", "--model", "hjkj", "--Zo", "50", "--t", "1e5"],
                 ["synth", "--Zo", "1e30"], ["line", "--model", "hjkj", "--w", "1e9"],
                 ["calc", "--model", "hjkj", "--l", "1e30", "--resonance"]]
        for args in cases:
            with self.subTest(args=args):
                done = run(args, self.folder)
                out = done.stdout.decode()
                if out.strip().startswith(("{", "[")):
                    json.loads(out, parse_constant=lambda name: self.fail(f"{name} in {out}"))
                self.assertIsNone(NAN.search(out + done.stderr.decode()), out + done.stderr.decode())
                self.assertNotIn("inf,", out.replace(" ", ""))

    def test_two_outputs_of_one_file_are_a_usage_error(self):
        os.symlink("a.svg", self.path("b.svg"))
        cases = [[*SWEEP, "--plot", "a.svg", "--smith", "a.svg"],
                 [*SWEEP, "--plot", "a.svg", "--smith", "./a.svg"],
                 [*SWEEP, "--plot", "a.svg", "--smith", "b.svg"],
                 [*SWEEP, "--touchstone", "-", "--plot", "-"],
                 [*SWEEP, "--touchstone", "-", "--smith", "/dev/stdout"],
                 [*HEADLESS, "--png", "page", "--state", "page"],
                 [*HEADLESS, "--screen", "-", "--state", "-"]]
        for args in cases:
            with self.subTest(args=args):
                done = run(args, self.folder)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(b"both write", done.stderr)
                self.assertEqual(sorted(os.listdir(self.folder)), ["b.svg"])
                self.assertEqual(done.stdout, b"")

    def test_an_output_is_never_the_settings_file(self):
        for name in ("strav1.dat", "strav1.dat.bak"):
            with open(self.path(name), "wb") as f:
                f.write(b"4.5,1.6,30,1,3,8,25,144,0,0,0,\"c\"\r\n")
        user = self.path("user")
        env = dict(os.environ, XDG_DATA_HOME=user)
        os.makedirs(os.path.join(user, "strav"))
        cases = [([*SWEEP, "--touchstone", "strav1.dat"], None),
                 ([*SWEEP, "--plot", self.path("strav1.dat.bak")], None),
                 ([*HEADLESS, "--png", "./strav1.dat"], None),
                 ([*HEADLESS, "--user-folder", "--state",
                   os.path.join(user, "strav", "strav1.dat")], env)]
        for args, environment in cases:
            with self.subTest(args=args):
                done = run(args, self.folder, env=environment)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(b"is the settings file", done.stderr)
                for name in ("strav1.dat", "strav1.dat.bak"):
                    with open(self.path(name), "rb") as f:
                        self.assertEqual(f.read(), b"4.5,1.6,30,1,3,8,25,144,0,0,0,\"c\"\r\n")
                self.assertFalse(os.path.exists(os.path.join(user, "strav", "strav1.dat")))

    def test_a_dash_is_standard_output_for_every_output(self):
        cases = [(SWEEP, "--touchstone", b"# MHZ S RI R 50"), (SWEEP, "--plot", b"<svg"),
                 (SWEEP, "--smith", b"<svg"), (HEADLESS, "--screen", b"Input values:"),
                 (HEADLESS, "--png", b"\x89PNG"), (HEADLESS, "--state", b'"l": 12.5')]
        for command, option, content in cases:
            with self.subTest(option=option):
                done = run([*command, option, "-"], self.folder)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(content, done.stdout)
                self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    STRAV = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
