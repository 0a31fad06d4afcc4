#!/usr/bin/env python3
"""Every output file of strav calc (--touchstone, --plot, --smith) and of a headless run
(--screen, --png, --state) as a user meets it on a full disk, on a read-only file, through a
link, a pipe, a device or standard output: a write that fails leaves the old file as it was and
no part of the new one beside it, and says so with a status that is not 0.

usage: output_files_test.py STRAV [unittest arguments]
"""
import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

STRAV = None
SWEEP = ["calc", "--C", "0", "--fringing", "--sweep", "1000:5000:3"]
# (option, the command that writes it, a text the output holds)
OUTPUTS = [
    ("--touchstone", SWEEP, b"# MHZ S RI R 50"),
    ("--plot", SWEEP, b"<svg"),
    ("--smith", SWEEP, b"<svg"),
    ("--screen", ["--headless", "--keys", "l12.5<Enter>"], b"Input values:"),
    ("--png", ["--headless", "--keys", "l12.5<Enter>"], b"\x89PNG"),
    ("--state", ["--headless", "--keys", "l12.5<Enter>"], b'"l": 12.5'),
]
OLD = b"the old file's bytes, which a failed write must keep\n"


def no_file_may_grow():
    """The file size limit at 0: every write of a byte to a regular file fails (EFBIG), as on a
    full disk."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


def run(args, folder, limit=False, stdin=subprocess.DEVNULL):
    return subprocess.run([STRAV, *args], cwd=folder, capture_output=True, timeout=60,
                          stdin=stdin, preexec_fn=no_file_may_grow if limit else None)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class OutputFiles(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_a_failed_write_keeps_the_old_file_and_leaves_nothing_beside_it(self):
        for option, command, _ in OUTPUTS:
            with self.subTest(option=option):
                target = self.path("out" + option)
                with open(target, "wb") as f:
                    f.write(OLD)
                done = run([*command, option, target], self.folder, limit=True)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(f"{target}: File too large".encode(), done.stderr)
                self.assertEqual(read(target), OLD)
                self.assertEqual(sorted(os.listdir(self.folder)), ["out" + option])
                os.unlink(target)
                # A new name: no file at all, not an empty one.
                done = run([*command, option, target], self.folder, limit=True)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(os.listdir(self.folder), [])

    def test_a_file_is_replaced_whole_keeping_its_mode_and_a_link_to_it(self):
        for option, command, content in OUTPUTS:
            with self.subTest(option=option):
                target = self.path("out" + option)
                with open(target, "wb") as f:
                    f.write(OLD)
                os.chmod(target, 0o640)
                link = self.path("link" + option)
                os.symlink(os.path.basename(target), link)
                done = run([*command, option, link], self.folder)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(content, read(target))
                self.assertTrue(os.path.islink(link))
                self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
                self.assertEqual(sorted(os.listdir(self.folder)),
                                 sorted(["out" + option, "link" + option]))
                os.unlink(target)
                os.unlink(link)

    def test_a_read_only_file_or_a_folder_is_refused_and_kept(self):
        # The same for root, whom the mode does not stop: it is how the owner keeps the file.
        for option, command, _ in OUTPUTS:
            with self.subTest(option=option):
                target = self.path("out" + option)
                with open(target, "wb") as f:
                    f.write(OLD)
                os.chmod(target, 0o444)
                done = run([*command, option, target], self.folder)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(f"{target}: Permission denied".encode(), done.stderr)
                self.assertEqual(read(target), OLD)
                self.assertEqual(os.listdir(self.folder), ["out" + option])
                os.unlink(target)
                done = run([*command, option, self.folder], self.folder)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(f"{self.folder}: Is a directory".encode(), done.stderr)

    def test_pipes_devices_and_standard_output_are_written_as_they_stand(self):
        for option, command, content in OUTPUTS:
            with self.subTest(option=option):
                fifo = self.path("fifo")
                os.mkfifo(fifo)
                got = []
                reader = threading.Thread(target=lambda: got.append(read(fifo)))
                reader.start()
                done = run([*command, option, fifo], self.folder)
                reader.join(30)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(content, got[0])
                self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
                os.unlink(fifo)
                self.assertEqual(run([*command, option, "/dev/null"], self.folder).returncode, 0)
                done = run([*command, option, "/dev/full"], self.folder)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b"/dev/full: No space left on device", done.stderr)
                for name in ("-", "/dev/stdout"):
                    with tempfile.TemporaryFile() as out:
                        done = subprocess.run([STRAV, *command, option, name], cwd=self.folder,
                                              stdout=out, stderr=subprocess.PIPE, timeout=60)
                        out.seek(0)
                        self.assertEqual(done.returncode, 0, done.stderr)
                        self.assertIn(content, out.read())
                self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    STRAV = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
