"""The window never shows a stale pixel: at every wait of a run with its
answers on a pipe, the window's picture equals, pixel for pixel, the picture
the in-memory backend computes for the same answers and time of day.

    picture_check.py PROGRAM MEMORY_PICTURE [--wayland]

In a private X server (Xvfb), or with --wayland in a private headless Wayland
compositor (see tests/harness/wayland.py), where the window fills the compositor's
output: there the picture is checked in its place, centred, and every pixel
around it must be black.

The wall clock is frozen with libfaketime (the monotonic clock left real, so
that the pacing and the frames keep their real time) and the time zone is
UTC, so the generator starts where the in-memory run, given that time of day,
starts it. The answers are written a few bytes at a time into a pipe that is
kept open, so the program waits for the pipe after each: at the title's
prompt, after each answer, after a drawing that holds a burst of 4000 lines
(the first quiet pass reads the pipe), and on the closing screen. Each wait is
checked at scale 1 and at scale 2 (the X server's size decides the window's
magnification); each picture pixel must be a uniform square of its colour.
On Wayland each is checked again on an output at scale 2, whose pixels the
window's buffers hold: on 1024 x 768 the whole picture at 1, on 2048 x 1536
at 3.

Skipped (status 77) where Xvfb, xdotool, ImageMagick's import (with --wayland:
sway, grim, wtype and setpriv) or libfaketime is missing, unless
QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
"""

import os
import subprocess
import sys
import tempfile

from harness.checks import check, finish
from harness.frozen_clock import frozen_clock, frozen_clock_env, require_frozen_clock
from harness.picture import HEIGHT, WIDTH, picture_place
from harness.piped_waits import RUNS, SCALED_OUTPUT_RUNS, compare_waits
from harness.processes import kill_if_running
from harness.wayland import Compositor
from harness.x_session import find_window, grab, start_x_server


def check_waits(program, memory_picture, env, scale, clock, folder, window_grabber,
                picture_sized):
    """Feeds the answers wait by wait and compares the picture at each;
    window_grabber(process) gives the window's reader, or None when none appears.
    picture_sized: the window itself is to be the picture's size."""
    label = f"scale {scale}"
    process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, env=env)
    try:
        take = window_grabber(process)
        if take is None:
            process.kill()
            check(False, f"{label}: the window appears ({process.communicate()[1]!r})")
            return

        def check_place(shot, label):
            if picture_sized:
                size = shot[1:]
                check(size == (WIDTH * scale, HEIGHT * scale),
                      f"{label}: the window is the picture's size at scale {scale} ({size})")
            else:
                shown = picture_place(*shot[1:])[2]
                check(shown == scale, f"{label}: the picture at scale {scale} ({shown})")

        compare_waits(process, take, memory_picture, scale, clock, folder, check_place)
        process.stdin.close()
        status = process.wait(timeout=30)
        check(status == 0, f"scale {scale}: the end of the input ends the run, status 0 "
                           f"(got {status}, {process.stderr.read()!r})")
    finally:
        kill_if_running(process)


def run_in_x(program, memory_picture, faketime, scale, size, clock, folder):
    """The window is the picture's size: the X server's size decides its scale."""
    server, display = start_x_server(f"{size}x24")
    env = dict(os.environ, DISPLAY=display)  # for xdotool and import

    def window_grabber(process):
        window = find_window(process.pid, env=env)
        return None if window is None else lambda: grab(window, env)

    try:
        check_waits(program, memory_picture, frozen_clock_env(display, faketime, clock), scale,
                    clock, folder, window_grabber, picture_sized=True)
    finally:
        server.terminate()
        server.wait()


def run_in_wayland(program, memory_picture, faketime, scale, size, clock, folder,
                   output_scale=1):
    """The window fills the compositor's output, the picture centred in it."""
    compositor = Compositor(*(int(side) for side in size.split("x")), scale=output_scale)

    def window_grabber(process):
        return compositor.grab if compositor.wait_for_view(process) else None

    try:
        check_waits(program, memory_picture, frozen_clock(compositor.env(), faketime, clock),
                    scale, clock, folder, window_grabber, picture_sized=False)
    finally:
        compositor.stop()


def main():
    wayland = "--wayland" in sys.argv[3:]
    faketime = require_frozen_clock(wayland)
    program, memory_picture = (os.path.abspath(path) for path in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        for scale, size, clock in RUNS:
            run = run_in_wayland if wayland else run_in_x
            run(program, memory_picture, faketime, scale, size, clock, folder)
        if wayland:
            for scale, size, clock in SCALED_OUTPUT_RUNS:
                run_in_wayland(program, memory_picture, faketime, scale, size, clock, folder,
                               output_scale=2)
    finish()


if __name__ == "__main__":
    main()
