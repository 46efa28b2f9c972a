"""The program in a pseudo-terminal of its own, and what it writes there."""

import os
import pty
import select
import signal
import subprocess
import termios
import time

from harness.checks import check
from harness.processes import wait_exit
from harness.x_session import find_window

CLEAR = b"\x1b[H\x1b[2J"  # what the program writes to blank its terminal


def read_chunk(fd, timeout):
    """What the program has written, waiting up to timeout seconds; b"" when
    nothing came or the terminal is closed."""
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(fd, 4096)
    except OSError:
        return b""


def drain(fd):
    """Reads what the program wrote to its terminal, so that it never blocks."""
    out = b""
    while chunk := read_chunk(fd, 0):
        out += chunk
    return out


def read_for(fd, seconds, until=None):
    """What the program writes to its terminal for a while, or until it has
    written the bytes named; it never blocks on its terminal meanwhile."""
    out = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not (until and until in out):
        chunk = read_chunk(fd, max(0.0, deadline - time.monotonic()))
        if not chunk:
            break
        out += chunk
    return out


class TerminalRun:
    """The program in a terminal of its own, so that standard input and output
    are the console, with its window found."""

    def __init__(self, program, env, label, args=(), ignored=()):
        self.master, slave = pty.openpty()

        def ignore_signals():
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)

        self.process = subprocess.Popen([program, *args], stdin=slave, stdout=slave,
                                        stderr=slave, env=env, start_new_session=True,
                                        preexec_fn=ignore_signals if ignored else None)
        os.close(slave)
        self.window = self.find_window(env)
        check(self.window is not None, f"{label}: the window opens")
        time.sleep(0.3)

    def find_window(self, env):
        return find_window(self.process.pid, env=env)

    def running(self):
        drain(self.master)
        return self.process.poll() is None

    def type(self, text, pause=0.15):
        for byte in text:
            os.write(self.master, bytes([byte]))
            time.sleep(pause)

    def raw(self):
        """Whether the terminal is raw: the two ends of a pseudo-terminal share their settings."""
        return not termios.tcgetattr(self.master)[3] & termios.ICANON

    def finish(self):
        """The exit status (None when it did not end) and what reached the terminal."""
        status = wait_exit(self.process, 20)
        terminal = drain(self.master)
        os.close(self.master)
        return status, terminal

    def check_given_back(self, label, status):
        """Checks that the run ends with this exit status and leaves its
        terminal blank, as the program gives it back."""
        got, terminal = self.finish()
        check(got == status, f"{label}: exit status {status} (got {got})")
        check(terminal.endswith(CLEAR), f"{label}: the terminal is given back blank")
