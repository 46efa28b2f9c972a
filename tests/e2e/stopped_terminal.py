"""The real program reading keys from a terminal that is not its controlling
terminal (started in a session of its own, as a service manager or `setsid`
starts it), stopped and continued in the middle of the dialogue: the keys
typed after the continue still arrive, and a whole run typed there ends with
status 0. Once stopped by SIGSTOP, which the program cannot see coming, and
once by SIGTSTP, which it answers by giving the terminal back (alone in its
session, the system then lets it run on), and once by SIGTSTP with no SIGCONT
after it: the system discarded the stop, so the program takes its terminal
again by itself. The window is SDL's dummy driver, so
no X server is needed.
"""

import os
import pty
import select
import signal
import subprocess
import sys
import time

PROGRAM = os.path.abspath(sys.argv[1])
CLEAR = b"\x1b[H\x1b[2J"  # what the program writes to blank its terminal
failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def read_for(fd, seconds, until=None):
    """What the program writes to its terminal for a while, or until it has
    written the bytes named; it never blocks on its terminal meanwhile."""
    out = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not (until and until in out):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def process_state(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def has_no_controlling_terminal(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[4] == "0"  # tty_nr


def stopped_and_continued(stop, continued, env):
    label = signal.Signals(stop).name + ("" if continued else " without SIGCONT")
    master, slave = pty.openpty()
    process = subprocess.Popen([PROGRAM], stdin=slave, stdout=slave, stderr=slave, env=env,
                               start_new_session=True)
    os.close(slave)
    try:
        started = read_for(master, 20, until=CLEAR)
        check(CLEAR in started, f"{label}: the program takes its terminal ({started!r})")
        check(has_no_controlling_terminal(process.pid),
              f"{label}: the terminal it reads is not its controlling terminal")
        os.write(master, b"2\r")  # the first answer, before the stop
        read_for(master, 0.3)
        process.send_signal(stop)
        if stop == signal.SIGSTOP:
            check(wait_until(lambda: process_state(process.pid) == "T", 5),
                  f"{label}: the program is stopped")
        read_for(master, 0.3)
        if continued:
            process.send_signal(signal.SIGCONT)
            read_for(master, 0.3)
        for answer in [b"0\r", b"0\r", b"1\r"]:
            os.write(master, answer)
            read_for(master, 0.3)
        os.write(master, b"\x1b[A")  # Up ends the drawing
        read_for(master, 0.8)
        check(process.poll() is None, f"{label}: the closing screen waits for a last key")
        os.write(master, b"q")
        tail = read_for(master, 1.0)
        try:
            status = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"{label}: the keys typed after the stop arrive, "
                           f"exit status 0 (got {status}, {tail!r})")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)


def main():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    env["TERM"] = "xterm"
    for stop, continued in ((signal.SIGSTOP, True), (signal.SIGTSTP, True),
                            (signal.SIGTSTP, False)):
        stopped_and_continued(stop, continued, env)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


main()
