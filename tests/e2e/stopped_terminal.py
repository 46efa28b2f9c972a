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
import signal
import subprocess
import sys

from harness.checks import check, finish
from harness.polling import wait_for
from harness.processes import kill_if_running, stat_fields, state_and_cpu, wait_exit
from harness.terminal import CLEAR, read_for

PROGRAM = os.path.abspath(sys.argv[1])


def has_no_controlling_terminal(pid):
    return stat_fields(pid)[4] == "0"  # tty_nr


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
            check(wait_for(lambda: state_and_cpu(process.pid)[0] == "T", 5, step=0.05),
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
        status = wait_exit(process, 10)
        check(status == 0, f"{label}: the keys typed after the stop arrive, "
                           f"exit status 0 (got {status}, {tail!r})")
    finally:
        kill_if_running(process)
        os.close(master)


def main():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    env["TERM"] = "xterm"
    for stop, continued in ((signal.SIGSTOP, True), (signal.SIGTSTP, True),
                            (signal.SIGTSTP, False)):
        stopped_and_continued(stop, continued, env)
    finish()


main()
