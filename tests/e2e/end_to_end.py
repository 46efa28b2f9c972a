"""The real program in a real X server (Xvfb), driven as a person would drive it.

1. Typed into the window: the four answers, a key that ends the drawing, the
   closing screen, a last key; the program must end with status 0.
2. Typed in the terminal it was started from: Ctrl+C during the dialogue stops
   it with "*Break*" and, after a key, status 130; a whole run typed there ends
   with status 0.
3. The window manager's close button: the program ends at once, status 0;
   SIGTERM gives the terminal back and ends with status 143.
4. The answers on standard input as a pipe, or given with --answers: the
   drawing ends at the first idle pass, the closing screen waits, the end of
   the input ends the program.
5. Standard input that ends in the middle of the dialogue, with standard output
   in a file: the error line lands in the file and the status is its number;
   a bad option is refused with status 2 before anything opens; an empty or
   unusable XSCREENSAVER_WINDOW does not stop an ordinary run.
6. Started with SIGHUP ignored, as under nohup: a SIGHUP changes nothing.
7. Its X server killed under it, while it draws and while "Hit any key" waits
   after a break: the terminal comes back, the break's line stays, one line says
   the display connection was lost, and the status is 57.
"""

import os
import pty
import signal
import subprocess
import sys
import tempfile
import time

from harness.checks import check, finish
from harness.picture import PALETTE_COLOURS
from harness.polling import wait_for
from harness.processes import wait_exit
from harness.terminal import CLEAR, TerminalRun, drain
from harness.x_session import start_x_server, window_colours, xdotool
from harness.x_windows import ask_window_to_close

PROGRAM = os.path.abspath(sys.argv[1])


def in_a_terminal(env, label, ignored=()):
    return TerminalRun(PROGRAM, env, label, ignored=ignored)


def typed_into_the_window(env):
    run = in_a_terminal(env, "window")
    if run.window is None:
        run.process.kill()
        return
    xdotool("windowactivate", "--sync", run.window)
    xdotool("windowfocus", "--sync", run.window)
    time.sleep(0.2)
    for answer in ["3", "0", "0", "0"]:
        xdotool("type", "--delay", "30", answer)
        xdotool("key", "Return")
        time.sleep(0.2)
    time.sleep(0.5)
    # A slow machine may take a while to draw.
    colours = wait_for(lambda: window_colours(run.window), 15, step=0.5,
                       until=lambda colours: len(colours) >= 8)
    check(run.running(), "window: the drawing goes on until a key")
    check(len(colours) >= 8, f"window: it shows the drawing ({len(colours)} colours)")
    check(colours <= PALETTE_COLOURS,
          f"window: only the palette's colours ({sorted(colours - PALETTE_COLOURS)[:4]})")
    xdotool("key", "space")  # ends the drawing
    time.sleep(0.8)
    check(run.running(), "window: the closing screen waits for a last key")
    xdotool("key", "x")  # the last key
    run.check_given_back("window", 0)


def typed_in_the_terminal(env):
    run = in_a_terminal(env, "break")
    run.type(b"12\x03")
    time.sleep(0.8)
    check(run.running(), "break: waits for a key to return to the system")
    run.type(b" ")
    status, terminal = run.finish()
    check(status == 130, f"break: exit status 130 (got {status})")
    check(b"*Break*" in terminal, "break: the terminal keeps the *Break* line")

    run = in_a_terminal(env, "terminal")
    run.type(b"2\r0\r0\r1\r")
    time.sleep(0.8)
    check(run.running(), "terminal: the drawing goes on until a key")
    run.type(b"\x1b[A", pause=0)  # Up, an extended key, in one piece, ends the drawing
    time.sleep(0.8)
    check(run.running(), "terminal: the closing screen waits")
    run.type(b"q")
    status, _ = run.finish()
    check(status == 0, f"terminal: exit status 0 (got {status})")


def ended_from_outside(env):
    run = in_a_terminal(env, "close")
    if run.window is not None:
        ask_window_to_close(run.window)
    run.check_given_back("close", 0)

    run = in_a_terminal(env, "SIGTERM")
    run.process.send_signal(signal.SIGTERM)
    run.check_given_back("SIGTERM", 128 + signal.SIGTERM)


def hang_up_ignored(env):
    run = in_a_terminal(env, "nohup", ignored=[signal.SIGHUP])
    run.process.send_signal(signal.SIGHUP)
    time.sleep(0.8)
    check(run.running(), "nohup: a SIGHUP ignored from the start leaves the program running")
    run.process.send_signal(signal.SIGTERM)
    status, _ = run.finish()
    check(status == 128 + signal.SIGTERM, f"nohup: SIGTERM still ends it, status 143 (got {status})")


def display_lost(env):
    # (label, what is typed in the terminal, the line the terminal keeps before the last)
    cases = [("display lost", b"", None), ("display lost after a break", b"12\x03", b"*Break*")]
    for label, typed, kept in cases:
        server, display = start_x_server()
        run = in_a_terminal(dict(env, DISPLAY=display), label)
        run.type(typed)
        time.sleep(0.5 if not typed else 1)
        raw_while_running = run.raw() and run.running()
        server.kill()
        server.wait()
        status = wait_exit(run.process, 20)
        given_back = not run.raw()
        _, terminal = run.finish()
        check(raw_while_running and given_back, f"{label}: the terminal is given back")
        check(status == 57, f"{label}: exit status 57 (got {status})")
        line = f'the connection to the display "{display}" was lost'.encode()
        lines = [part.rstrip(b"\r") for part in
                 terminal.replace(CLEAR, b"").rstrip(b"\r\n").split(b"\n")]
        want = [kept, line] if kept else [line]
        check(lines == want, f"{label}: the lines {want} ({terminal[-200:]!r})")


def answers_on_a_pipe(env):
    process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env)
    # CR ends an answer; the byte after the fourth ends the drawing.
    out, err = process.communicate(b"1\r0\r0\r2.5\rq", timeout=60)
    check(process.returncode == 0,
          f"answers on a pipe: exit status 0 (got {process.returncode}, {err!r})")
    check(out == b"", f"nothing on standard output when the run ends normally ({out!r})")

    # The same answers given on the command line; the pipe then holds only the key.
    process = subprocess.Popen([PROGRAM, "--answers=1,0,0,2.5"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    out, err = process.communicate(b"q", timeout=60)
    check(process.returncode == 0,
          f"answers as an option: exit status 0 (got {process.returncode}, {err!r})")


def saver_variable_without_a_window(env):
    """XSCREENSAVER_WINDOW empty, or naming no window while no --root asks for
    the saver's window: an ordinary run, the second with a warning at its end."""
    for value, err in [("", b""), ("none", b"quombel: XSCREENSAVER_WINDOW: 'none' is not a "
                                          b"window id; it was left aside\n")]:
        process = subprocess.Popen([PROGRAM, "--answers=1,0,0,2.5"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=dict(env, XSCREENSAVER_WINDOW=value))
        _, got = process.communicate(b"q", timeout=60)
        check(process.returncode == 0 and got == err,
              f"XSCREENSAVER_WINDOW={value!r}: an ordinary run, status 0 "
              f"(got {process.returncode}, {got!r})")


def refused_before_anything_opens(env):
    """A bad option: its line and the hint, status 2, and the terminal untouched."""
    master, slave = pty.openpty()
    process = subprocess.run([PROGRAM, "--bogus"], stdin=slave, stdout=slave,
                             stderr=subprocess.PIPE, env=env, timeout=20)
    os.close(slave)
    terminal = drain(master)
    os.close(master)
    check(process.returncode == 2, f"bad option: exit status 2 (got {process.returncode})")
    check(process.stderr == b"quombel: unknown option '--bogus'\n"
          b"Try 'quombel --help' for more information.\n",
          f"bad option: its line and the hint ({process.stderr!r})")
    check(terminal == b"", f"bad option: the terminal is left alone ({terminal!r})")


def error_to_a_file(env):
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=out,
                                   stderr=subprocess.PIPE, env=env)
        _, err = process.communicate(b"1\r0\r", timeout=60)
        out.seek(0)
        text = out.read()
    check(process.returncode == 62, f"input ended early: exit status 62 (got {process.returncode})")
    check(text.startswith(b"\r\nInput past end of file in module QUOMBEL  at address 0001:") and
          text.endswith(b"\r\n"), f"input ended early: the error line in the file ({text!r})")


def main():
    # --piped-only: the runs that need no xdotool, for a program installed elsewhere.
    piped_only = "--piped-only" in sys.argv[2:]
    server, display = start_x_server()
    os.environ["DISPLAY"] = display  # for xdotool and import too
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    try:
        if not piped_only:
            typed_into_the_window(env)
            typed_in_the_terminal(env)
            ended_from_outside(env)
        answers_on_a_pipe(env)
        saver_variable_without_a_window(env)
        refused_before_anything_opens(env)
        error_to_a_file(env)
        if not piped_only:
            hang_up_ignored(env)
            display_lost(env)
    finally:
        server.terminate()
        server.wait()
    finish()


main()
