"""The window never shows a stale pixel: at every wait of a run with its
answers on a pipe, the window's picture equals, pixel for pixel, the picture
the in-memory backend computes for the same answers and time of day.

    picture_check.py PROGRAM MEMORY_PICTURE [--wayland]

In a private X server (Xvfb), or with --wayland in a private headless Wayland
compositor (see wayland_session.py), where the window fills the compositor's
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

Skipped (status 77) where Xvfb, xdotool, ImageMagick's import (with --wayland:
sway, grim, wtype and setpriv) or libfaketime is missing, unless
QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

import wayland_session
import picture_compare
from picture_compare import HEIGHT, PALETTE, WIDTH, compare, picture_place
from x_session import check, find_window, finish, grab, kill_if_running, settled_shot, \
    start_x_server

# Random number 3, colorblind 1, speed 0, drug 0; then the key that ends the drawing.
ANSWERS = b"3\r1\r0\r0\rq"
# How many bytes of ANSWERS the pipe holds at each wait: none, after each
# answer, and after the key (the closing screen).
WAITS = [0, 2, 4, 6, 8, 9]
DRAWING_WAIT = 8
# (scale, screen size, time of day): times at which a burst comes before the
# first quiet pass for these answers.
RUNS = [(1, "1024x768", "10:42:07"), (2, "1400x1100", "11:27:21")]


def faketime_library():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    return found[0] if found else None


def tools_present(wayland=False):
    """libfaketime's path; exits when a tool is missing."""
    tools = wayland_session.TOOLS if wayland else ("Xvfb", "xdotool", "import")
    missing = [tool for tool in tools if shutil.which(tool) is None]
    library = faketime_library()
    if library is None:
        missing.append("libfaketime")
    if not missing:
        return library
    print("picture check needs " + ", ".join(missing))
    sys.exit(1 if os.environ.get("QUOMBEL_E2E_REQUIRED") == "1" else 77)


def output_grabber(compositor):
    """Reads the compositor's output back, which the window fills."""
    def take():
        width, height, pixels = compositor.screenshot()
        return pixels, width, height
    return take


def expected_picture(memory_picture, clock, count, folder):
    return picture_compare.expected_picture(memory_picture, clock, count, ANSWERS, folder)


def frozen_clock_env(display, faketime, clock):
    """The program's environment on the X display with its wall clock frozen at clock."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    return frozen_clock(env, faketime, clock)


def frozen_clock(env, faketime, clock):
    """The environment with the wall clock frozen at clock, in UTC. Loaded
    straight into the program (rather than through the faketime command,
    which runs it as a child) so that its process is the one watched."""
    env = dict(env, TZ="UTC", LD_PRELOAD=faketime, FAKETIME=f"2026-12-22 {clock}",
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    # A sanitizer build's runtime would refuse libfaketime loaded ahead of it.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))
    return env


def compare_waits(process, take, memory_picture, scale, clock, folder, check_place=None):
    """Feeds the answers to the program's standard input wait by wait and compares
    the picture take() reads back at each with the in-memory one;
    check_place(shot, label), when given, checks where the picture sits."""
    given = 0
    for count in WAITS:
        process.stdin.write(ANSWERS[given:count])
        process.stdin.flush()
        given = count
        label = f"scale {scale}, {clock}, wait after {count} bytes"
        shot = settled_shot(process, take)
        if shot is None:
            check(False, f"{label}: the program waits with its picture settled")
            return
        attributes = expected_picture(memory_picture, clock, count, folder)
        if count == DRAWING_WAIT:
            lit = len(attributes) - attributes.count(0)
            check(lit > 100_000, f"{label}: the drawing holds a burst ({lit} pixels lit)")
        if check_place is not None:
            check_place(shot, label)
        compare(shot, attributes, label)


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


def run_in_wayland(program, memory_picture, faketime, scale, size, clock, folder):
    """The window fills the compositor's output, the picture centred in it."""
    compositor = wayland_session.Compositor(*(int(side) for side in size.split("x")))

    def window_grabber(process):
        return output_grabber(compositor) if compositor.wait_for_view(process) else None

    try:
        check_waits(program, memory_picture, frozen_clock(compositor.env(), faketime, clock),
                    scale, clock, folder, window_grabber, picture_sized=False)
    finally:
        compositor.stop()


def main():
    wayland = "--wayland" in sys.argv[3:]
    faketime = tools_present(wayland)
    program, memory_picture = (os.path.abspath(path) for path in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        for scale, size, clock in RUNS:
            run = run_in_wayland if wayland else run_in_x
            run(program, memory_picture, faketime, scale, size, clock, folder)
    finish()


if __name__ == "__main__":
    main()
