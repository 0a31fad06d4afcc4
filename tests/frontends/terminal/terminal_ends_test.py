#!/usr/bin/env python3
"""How a run in the terminal ends when the terminal goes or a signal comes, on a pseudo-terminal
of its own: a terminal that hangs up with no SIGHUP (its emulator killed while the shell ignored
the signal) ends the run as SIGHUP does, saving the settings, instead of spinning; every signal
that ends the process gives the terminal back its modes and its normal screen first.

usage: terminal_ends_test.py STRAV [unittest arguments]
"""
import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

STRAV = None
LEAVE_FULL_SCREEN = b"\x1b[?1049l"  # rmcup of xterm-256color


def no_core_files():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class TerminalRun:
    """strav --terminal on a new pseudo-terminal of 80x30, in a session of its own that the
    terminal does not control (so closing the terminal sends no SIGHUP)."""

    def __init__(self, folder):
        self.controller, self.device = pty.openpty()
        fcntl.ioctl(self.controller, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
        self.modes = termios.tcgetattr(self.device)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8")
        self.process = subprocess.Popen([STRAV, "--terminal"], cwd=folder, stdin=self.device,
                                        stdout=self.device, stderr=subprocess.PIPE,
                                        start_new_session=True, preexec_fn=no_core_files, env=env)
        self.output = b""

    def read_until(self, text, seconds=30):
        deadline = time.monotonic() + seconds
        while text not in self.output and time.monotonic() < deadline:
            ready, _, _ = select.select([self.controller], [], [], 0.1)
            if ready:
                try:
                    self.output += os.read(self.controller, 65536)
                except OSError:
                    break
        return text in self.output

    def close(self):
        for fd in (self.controller, self.device):
            try:
                os.close(fd)
            except OSError:
                pass
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()


class TerminalEnds(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def start(self):
        run = TerminalRun(self.folder)
        self.addCleanup(run.close)
        self.assertTrue(run.read_until("S T R A V".encode()), run.output[-400:])
        return run

    def test_a_terminal_gone_without_sighup_ends_the_run_as_sighup_does(self):
        run = self.start()
        os.write(run.controller, b"l33.3\r")
        run.read_until(b"never shown", 1.5)  # the screen drawn with the new length meanwhile
        # The emulator goes: the controlling side closes, and nobody sends a signal.
        os.close(run.controller)
        try:
            status = run.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.fail("the program goes on without its terminal")
        self.assertEqual(status, 0, run.process.stderr.read())
        with open(os.path.join(self.folder, "strav1.dat"), "rb") as f:
            self.assertIn(b",33.3,", f.read())

    def test_every_signal_that_ends_the_run_gives_the_terminal_back(self):
        signals = [signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE,
                   signal.SIGXCPU, signal.SIGVTALRM, signal.SIGRTMIN, signal.SIGABRT]
        for number in signals:
            with self.subTest(signal=signal.Signals(number).name):
                run = self.start()
                # The program has the terminal in raw mode now.
                self.assertEqual(termios.tcgetattr(run.device)[3] & termios.ICANON, 0)
                run.output = b""
                run.process.send_signal(number)
                status = run.process.wait(timeout=20)
                self.assertEqual(status, -number)
                self.assertTrue(run.read_until(LEAVE_FULL_SCREEN, 5),
                                "no return to the normal screen: %r" % run.output[-200:])
                local = termios.tcgetattr(run.device)[3]
                self.assertEqual(local & (termios.ICANON | termios.ECHO),
                                 run.modes[3] & (termios.ICANON | termios.ECHO),
                                 "the terminal is left in raw mode")
                run.close()


if __name__ == "__main__":
    STRAV = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
