"""The window never shows a stale pixel: at every wait of a run with its
answers on a pipe, the window's picture equals, pixel for pixel, the picture
the in-memory backend computes for the same answers and time of day.

    picture_check.py PROGRAM MEMORY_PICTURE

The wall clock is frozen with libfaketime (the monotonic clock left real, so
that the pacing and the frames keep their real time) and the time zone is
UTC, so the generator starts where the in-memory run, given that time of day,
starts it. The answers are written a few bytes at a time into a pipe that is
kept open, so the program waits for the pipe after each: at the title's
prompt, after each answer, after a drawing that holds a burst of 4000 lines
(the first quiet pass reads the pipe), and on the closing screen. Each wait is
checked at scale 1 and at scale 2 (the X server's size decides the window's
magnification); each picture pixel must be a uniform square of its colour.

Skipped (status 77) where Xvfb, xdotool, ImageMagick's import or libfaketime is
missing, unless QUOMBEL_E2E_REQUIRED=1, which makes that a failure.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

from x_session import check, find_window, finish, settled_grab, start_x_server

WIDTH, HEIGHT = 640, 480
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
# Random number 3, colorblind 1, speed 0, drug 0; then the key that ends the drawing.
ANSWERS = b"3\r1\r0\r0\rq"
# How many bytes of ANSWERS the pipe holds at each wait: none, after each
# answer, and after the key (the closing screen).
WAITS = [0, 2, 4, 6, 8, 9]
DRAWING_WAIT = 8
# (scale, X server size, time of day): times at which a burst comes before the
# first quiet pass for these answers.
RUNS = [(1, "1024x768", "10:42:07"), (2, "1400x1100", "11:27:21")]

def faketime_library():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    return found[0] if found else None


def tools_present():
    """libfaketime's path; exits when a tool is missing."""
    missing = [tool for tool in ("Xvfb", "xdotool", "import") if shutil.which(tool) is None]
    library = faketime_library()
    if library is None:
        missing.append("libfaketime")
    if not missing:
        return library
    print("picture check needs " + ", ".join(missing))
    sys.exit(1 if os.environ.get("QUOMBEL_E2E_REQUIRED") == "1" else 77)


def expected_picture(memory_picture, clock, count, folder):
    out = os.path.join(folder, f"picture-{count}.bin")
    done = subprocess.run([memory_picture, clock, str(count), ANSWERS.decode(), out],
                          env=dict(os.environ, TZ="UTC"), capture_output=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"the in-memory run failed: {done.stderr.decode()}")
    with open(out, "rb") as file:
        return file.read()


def compare(shot, attributes, scale, label):
    pixels, width, height = shot
    if (width, height) != (WIDTH * scale, HEIGHT * scale) or len(pixels) != width * height * 3:
        check(False, f"{label}: the window is {width} x {height}, {len(pixels)} bytes")
        return
    colours = [bytes(c) * scale for c in PALETTE]
    wrong = 0
    first = None
    for y in range(HEIGHT):
        row = b"".join(colours[a] for a in attributes[y * WIDTH:(y + 1) * WIDTH])
        for k in range(scale):
            start = (y * scale + k) * width * 3
            shown = pixels[start:start + width * 3]
            if shown == row:
                continue
            for x in range(WIDTH):
                if shown[x * scale * 3:(x + 1) * scale * 3] != row[x * scale * 3:(x + 1) * scale * 3]:
                    wrong += 1
                    if first is None:
                        first = (x, y, attributes[y * WIDTH + x], tuple(shown[x * scale * 3:x * scale * 3 + 3]))
    detail = "" if first is None else \
        f"; first at ({first[0]}, {first[1]}): attribute {first[2]}, shown {first[3]}"
    check(wrong == 0, f"{label}: every pixel as the in-memory backend drew it ({wrong} differ{detail})")


def frozen_clock_env(display, faketime, clock):
    """The program's environment on display with its wall clock frozen at clock."""
    # Loaded straight into the program (rather than through the faketime
    # command, which runs it as a child) so that its process is the one watched.
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", TZ="UTC",
               LD_PRELOAD=faketime, FAKETIME=f"2026-12-22 {clock}",
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    env.pop("SDL_VIDEODRIVER", None)
    # A sanitizer build's runtime would refuse libfaketime loaded ahead of it.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))
    return env


def run_at(program, memory_picture, faketime, scale, size, clock, folder):
    server, display = start_x_server(f"{size}x24")
    env = frozen_clock_env(display, faketime, clock)
    process = None
    try:
        process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=env)
        tools_env = dict(env)
        del tools_env["LD_PRELOAD"]
        window = find_window(process.pid, env=tools_env)
        if window is None:
            process.kill()
            check(False, f"scale {scale}: the window appears")
            return
        given = 0
        for count in WAITS:
            process.stdin.write(ANSWERS[given:count])
            process.stdin.flush()
            given = count
            label = f"scale {scale}, {clock}, wait after {count} bytes"
            shot = settled_grab(process, window, tools_env)
            if shot is None:
                check(False, f"{label}: the program waits with its picture settled")
                break
            attributes = expected_picture(memory_picture, clock, count, folder)
            if count == DRAWING_WAIT:
                lit = len(attributes) - attributes.count(0)
                check(lit > 100_000, f"{label}: the drawing holds a burst ({lit} pixels lit)")
            compare(shot, attributes, scale, label)
        process.stdin.close()
        status = process.wait(timeout=30)
        check(status == 0, f"scale {scale}: the end of the input ends the run, status 0 "
                           f"(got {status}, {process.stderr.read()!r})")
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait()


def main():
    faketime = tools_present()
    program, memory_picture = (os.path.abspath(path) for path in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        for scale, size, clock in RUNS:
            run_at(program, memory_picture, faketime, scale, size, clock, folder)
    finish()


if __name__ == "__main__":
    main()
