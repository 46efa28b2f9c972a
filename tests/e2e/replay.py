"""A run replayed: with the same --answers and --time, two runs of the real
program show the same picture, pixel for pixel, at their first quiet pass;
another time shows another. A bad time is refused before anything opens.

    replay.py PROGRAM

Standard input is a pipe that is kept open and given nothing: the answers
come from --answers, so the first pass that finds no rule firing waits for the
pipe with the drawing on the window. The clock runs as it likes.

Skipped (status 77) where Xvfb, xdotool or ImageMagick's import is missing,
unless QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
"""

import os
import subprocess
import sys

from harness.checks import check, finish, require
from harness.processes import kill_if_running
from harness.x_session import find_window, settled_grab, start_x_server

PROGRAM = os.path.abspath(sys.argv[1])
# Answers and times whose first quiet pass comes after a burst of lines.
ANSWERS = "--answers=3,1,0,0"
TIME, OTHER_TIME = "10:42:07", "11:27:21"


def first_quiet_picture(env, time_of_day):
    """The window's pixels once the drawing waits for the pipe, or None."""
    process = subprocess.Popen([PROGRAM, ANSWERS, f"--time={time_of_day}"],
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, env=env)
    try:
        window = find_window(process.pid, env=env)
        shot = settled_grab(process, window, env) if window is not None else None
        check(shot is not None, f"--time={time_of_day}: the drawing settles at a wait")
        process.stdin.close()
        status = process.wait(timeout=30)
        check(status == 0, f"--time={time_of_day}: the end of the input ends the run, status 0 "
                           f"(got {status}, {process.stderr.read()!r})")
        return shot
    finally:
        kill_if_running(process)


def main():
    require("Xvfb", "xdotool", "import")
    refused = subprocess.run([PROGRAM, "--time=24:00:00"], capture_output=True, timeout=20,
                             stdin=subprocess.DEVNULL)
    check(refused.returncode == 2 and refused.stdout == b"" and
          refused.stderr == b"quombel: --time: '24:00:00' is not a time of day (HH:MM:SS.CC)\n"
                            b"Try 'quombel --help' for more information.\n",
          f"hour 24: one line, the hint, status 2 (got {refused.returncode}, {refused.stderr!r})")
    server, display = start_x_server("1024x768x24")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    try:
        first = first_quiet_picture(env, TIME)
        again = first_quiet_picture(env, TIME)
        other = first_quiet_picture(env, OTHER_TIME)
        if first and again and other:
            pixels = first[0]
            lit = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != b"\0\0\0")
            check(lit > 100_000, f"the replayed drawing holds a burst ({lit} pixels lit)")
            check(again == first, "the same answers and time: the same picture, pixel for pixel")
            check(other[0] != first[0], "another time: another picture")
    finally:
        server.terminate()
        server.wait()
    finish()


main()
