"""Makes the README's pictures from the real program in a private X server:
the dialogue, the drawing and the closing screen as small palette PNGs, and a
few seconds of the drawing as the animated GIF the program records.

Usage: pictures.py PROGRAM FOLDER

The same files come out byte for byte every time, so that a change in them is
a change in the program's pictures. Every run is seeded with --time, and each
picture is taken while the program waits for its input, once it has settled:
- the dialogue and the closing screen from a run whose answers and keys come
  through a pipe, which its dialogue and its drawing wait for;
- the recording from a run in a terminal, whose clocks are libfaketime's: they
  step by a millisecond at each reading instead of following the real time,
  and stand still while the program waits for a key, so that the same passes
  are drawn and shown at the same times in every run. It is kept to its first
  FRAMES frames (a GIF's blocks can be cut at a frame's end), as the key that
  would end the drawing comes when it comes; the drawing's still is one of
  them.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from harness.checks import require  # noqa: E402
from harness.frozen_clock import faketime_library  # noqa: E402
from harness.polling import settle  # noqa: E402
from harness.processes import kill_if_running  # noqa: E402
from harness.terminal import TerminalRun  # noqa: E402
from harness.x_session import find_window, settled_grab, start_x_server  # noqa: E402

# One answer that is not a number, to show the dialogue's answer to it.
ANSWERS = [b"2\r", b"ten\r", b"0\r", b"300\r", b"0"]
TIME = "--time=16:55:19.07"
# About four seconds of drawing, and the frame of the drawing's still.
FRAMES = 100
STILL = 40


def save_png(source, path):
    """The picture in source (an ImageMagick input) as a PNG of at most 16
    colours, as small as ImageMagick makes it."""
    subprocess.run(["convert", source, "-strip", "-colors", "16", "-define",
                    "png:compression-level=9", "-define", "png:exclude-chunks=date,time",
                    "PNG8:" + path], check=True, timeout=60)
    print(f"{path}: {os.path.getsize(path)} bytes", flush=True)


def save_window(window, path):
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=30).stdout
    subprocess.run(["convert", "ppm:-", "ppm:" + path + ".ppm"], input=shot, check=True,
                   timeout=30)
    save_png("ppm:" + path + ".ppm", path)
    os.remove(path + ".ppm")


def gif_frame_ends(data):
    """Where each image of a GIF ends, walking its blocks: the header, the
    screen and its colour table, then extensions and images, each of
    sub-blocks that a zero length ends, until the trailer."""
    def past_sub_blocks(at):
        while data[at] != 0:
            at += data[at] + 1
        return at + 1
    at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    ends = []
    while at < len(data) and data[at] != 0x3B:
        if data[at] == 0x21:
            at = past_sub_blocks(at + 2)
        elif data[at] == 0x2C:
            flags = data[at + 9]
            at += 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
            at = past_sub_blocks(at + 1)
            ends.append(at)
        else:
            raise ValueError(f"no GIF block at {at}")
    return ends


def piped_pictures(program, env, folder):
    process = subprocess.Popen([program, TIME], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               env=env)
    try:
        window = find_window(process.pid, env=env)
        if window is None:
            sys.exit("the window did not open")
        process.stdin.write(b"".join(ANSWERS))
        process.stdin.flush()
        settled_grab(process, window, env)
        save_window(window, os.path.join(folder, "dialogue.png"))
        # Enter, and the key that the drawing's first quiet pass takes.
        process.stdin.write(b"\rq")
        process.stdin.flush()
        settled_grab(process, window, env)
        save_window(window, os.path.join(folder, "closing.png"))
        process.stdin.close()
        if process.wait(timeout=30) != 0:
            sys.exit(f"the piped run ended with status {process.returncode}")
    finally:
        kill_if_running(process)


def recorded_drawing(program, env, folder):
    faketime = faketime_library()
    if faketime is None:
        sys.exit("libfaketime is missing")
    path = os.path.join(folder, "drawing.gif")
    # Only the program's clocks step: the stepping clock is one for all the
    # processes that load the library, and the tools here read clocks too.
    run = TerminalRun("/usr/bin/env", env, "pictures",
                              args=[f"LD_PRELOAD={faketime}", "FAKETIME=+0 i0.001", program,
                                    TIME, "--record=" + path])
    if run.window is None:
        sys.exit("the window did not open")
    for answer in ANSWERS + [b"\r"]:
        settle(run.process)
        run.type(answer, pause=0.01)
    deadline = time.monotonic() + 120
    frames = 0
    while frames <= FRAMES and time.monotonic() < deadline and run.running():
        time.sleep(0.2)
        with open(path, "rb") as file:
            frames = len(gif_frame_ends(file.read()))
    run.process.send_signal(signal.SIGTERM)
    run.finish()
    if frames <= FRAMES:
        sys.exit(f"the recording holds {frames} frames, not {FRAMES}")
    with open(path, "rb") as file:
        data = file.read()
    with open(path, "wb") as file:
        file.write(data[:gif_frame_ends(data)[FRAMES - 1]] + b";")
    print(f"{path}: {os.path.getsize(path)} bytes, {FRAMES} frames", flush=True)
    # The still as a viewer shows it, each frame drawn over the ones before.
    still = path + ".ppm"
    subprocess.run(["convert", path, "-coalesce", "-delete", f"{STILL}--1", "-delete", "0--2",
                    "ppm:" + still], check=True, timeout=120)
    save_png("ppm:" + still, os.path.join(folder, "drawing.png"))
    os.remove(still)


def main():
    program, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    require("Xvfb", "xdotool", "import", "convert")
    os.makedirs(folder, exist_ok=True)
    # A screen on which the window opens at its own size.
    server, display = start_x_server("1024x768x24")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    os.environ["DISPLAY"] = display
    try:
        piped_pictures(program, env, folder)
        recorded_drawing(program, env, folder)
    finally:
        server.terminate()
        server.wait()


main()
