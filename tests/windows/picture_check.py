"""The Windows program under Wine shows, at every wait of a run with its
answers on a pipe, exactly the picture the in-memory backend computes for
the same answers and --time: at scale 1 in its first 640 x 480 window, and
at scale 2 once the window is made 1280 x 960. The waits, answers and times
are the desktop's picture check's.

Then a run as a user has it: the answers typed into the window with xdotool,
Alt+Enter there and back, the drawing ended with a key, the closing screen
with another, status 0. And the ends from outside, as on Linux: the window
closed (status 0) and Ctrl+C, which reaches a console program under Wine as
SIGINT (status 130).

    picture_check.py QUOMBEL.EXE MEMORY_PICTURE"""

import os
import signal
import subprocess
import sys
import tempfile
import time

from harness.checks import check, finish
from harness.picture import colours_of
from harness.piped_waits import RUNS, compare_waits
from harness.polling import wait_for
from harness.processes import kill_if_running, wait_exit
from harness.wine import WINE_WAIT, WineSession, find_named, geometry, require_wine
from harness.x_session import grab, screenshot, xdotool
from harness.x_windows import ask_window_to_close


def resize(window, width, height, env):
    xdotool("windowsize", window, str(width), str(height), env=env)
    return wait_for(lambda: geometry(window, env)[2:] == (width, height), **WINE_WAIT)


def run_at(program, memory_picture, scale, size, clock, folder):
    with WineSession(f"{size}x24") as wine:
        # Standard error into a file: Wine's own services, started with the
        # program, hold on to a pipe until the session ends.
        errors = tempfile.TemporaryFile()
        process = wine.start(program, f"--time={clock}", stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=errors)
        try:
            window = find_named("quombel", wine.env)
            check(window is not None, f"scale {scale}: the window appears")
            if window is None:
                return
            check(geometry(window, wine.env)[2:] == (640, 480),
                  f"scale {scale}: the window's client area starts 640 x 480")
            if scale != 1 and not resize(window, 640 * scale, 480 * scale, wine.env):
                check(False, f"scale {scale}: the window takes its new size")
                return
            compare_waits(process, lambda: grab(window, wine.env), memory_picture, scale, clock,
                          folder)
            process.stdin.close()
            status = process.wait(timeout=30)
            errors.seek(0)
            check(status == 0, f"scale {scale}: the end of the input ends the run, status 0 "
                               f"(got {status}, {errors.read()!r})")
        finally:
            kill_if_running(process)
    check(wine.left == [], f"scale {scale}: nothing is left running ({wine.left})")


def console():
    """A terminal for standard input, as a program started from one has: Wine
    makes it the console, whose keys are the window's. (NUL, or /dev/null, is
    read as a file that has ended.)"""
    _, terminal = os.openpty()  # the other end is kept open until the test ends
    return terminal


def colours_shown(window, env):
    os.environ["DISPLAY"] = env["DISPLAY"]
    return colours_of(screenshot(window)[2], every=5)


def typed_run(program):
    with WineSession("1024x768x24") as wine:
        process = wine.start(program, stdin=console(), stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        try:
            window = find_named("quombel", wine.env)
            check(window is not None, "typed: the window appears")
            if window is None:
                return
            check(wait_for(lambda: len(colours_shown(window, wine.env)) > 1, **WINE_WAIT),
                  "typed: the first question is shown")
            xdotool("key", "--window", window, "--delay", "60", "3", "Return", "1", "Return",
                    "0", "Return", "0", "Return", env=wine.env)
            check(wait_for(lambda: len(colours_shown(window, wine.env)) > 4, **WINE_WAIT),
                  f"typed: the answers start the drawing ({len(colours_shown(window, wine.env))} "
                  "colours)")
            xdotool("key", "--window", window, "alt+Return", env=wine.env)
            check(wait_for(lambda: geometry(window, wine.env)[2:] == (1024, 768), **WINE_WAIT),
                  "typed: Alt+Enter fills the screen")
            xdotool("key", "--window", window, "alt+Return", env=wine.env)
            check(wait_for(lambda: geometry(window, wine.env)[2:] == (640, 480), **WINE_WAIT),
                  "typed: Alt+Enter again gives the window back")
            check(process.poll() is None, "typed: Alt+Enter is no key for the drawing")
            xdotool("key", "--window", window, "q", env=wine.env)
            time.sleep(1)
            check(process.poll() is None, "typed: a key ends the drawing, the closing screen waits")
            xdotool("key", "--window", window, "space", env=wine.env)
            status = wait_exit(process, 10)
            check(status == 0, f"typed: a key on the closing screen ends the run, status 0 "
                               f"(got {status})")
        finally:
            kill_if_running(process)
    check(wine.left == [], f"typed: nothing is left running ({wine.left})")


def outside_ends(program):
    with WineSession("1024x768x24") as wine:
        for label, end, expected in (("close", "window", 0), ("Ctrl+C", "signal", 130)):
            process = wine.start(program, "--answers=1,0,1000,0", stdin=console(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = find_named("quombel", wine.env)
            time.sleep(1)
            if end == "window" and window is not None:
                os.environ["DISPLAY"] = wine.env["DISPLAY"]
                ask_window_to_close(window)
            else:
                process.send_signal(signal.SIGINT)
            status = wait_exit(process, 10)
            check(status == expected, f"{label}: the drawing ends, status {expected} (got {status})")
    check(wine.left == [], f"ends: nothing is left running ({wine.left})")


def main():
    require_wine("xdotool", "import")
    program, memory_picture = (os.path.abspath(path) for path in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        for scale, size, clock in RUNS:
            run_at(program, memory_picture, scale, size, clock, folder)
    typed_run(program)
    outside_ends(program)
    finish()


main()
