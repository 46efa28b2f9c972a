"""The recording of a run read back: its frames are what the window showed,
and the file is whole however the run ends.

    record_check.py PROGRAM MEMORY_PICTURE GIF_PICTURE

Runs with their answers on a pipe, as picture_check.py makes them (the wall
clock frozen, the same answers and times of day), recorded with --record and
read back by GIF_PICTURE (giflib):
- at scale 1 to the end of the input: the picture of every wait is one of the
  recording's frames, in order, and the last frame is the closing screen as
  the in-memory backend drew it, pixel for pixel;
- at scale 2, ended by SIGTERM while the drawing waits, and at scale 1 with
  the display lost there (its X server ends): the last frame is the drawing;
- with a file that may not grow past a few kilobytes (SIGXFSZ left to end
  the process, as a shell's limit leaves it), as on a disk that fills: one line on standard error, the run goes on to its end, and the file
  holds the frames before;
- as a screen saver on the root window, ended by SIGTERM: a whole recording;
- with a file that cannot be written: one line and status 2, before a
  display is even looked for; with no display, a file that was there (or a
  link to one) stays as it was.

Skipped (status 77) as picture_check.py is.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

from harness.checks import check, finish
from harness.frozen_clock import frozen_clock_env, require_frozen_clock
from harness.memory_picture import expected_picture
from harness.piped_waits import ANSWERS, DRAWING_WAIT, RUNS, WAITS, give_answers
from harness.processes import kill_if_running
from harness.recording import check_recording, check_stopped_recording, read_recording
from harness.x_session import start_x_server


def start(program, args, display, faketime, clock, preexec=None):
    return subprocess.Popen([program, *args], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=frozen_clock_env(display, faketime, clock),
                            preexec_fn=preexec)


def run(program, faketime, memory_picture, gif_picture, folder, scale, size, clock, ending,
        preexec=None):
    label = f"scale {scale}, {ending}"
    path = os.path.join(folder, f"{scale}-{ending}.gif")
    server, display = start_x_server(f"{size}x24")
    process = start(program, [f"--record={path}"], display, faketime, clock, preexec)
    counts = WAITS if ending in ("end", "full disk") else [c for c in WAITS if c <= DRAWING_WAIT]
    pictures = []
    try:
        if not give_answers(process, counts):
            check(False, f"{label}: the program waits at each pause of its input")
            return
        pictures = [(count, expected_picture(memory_picture, clock, count, ANSWERS, folder))
                    for count in counts]
        if ending == "SIGTERM":
            process.send_signal(signal.SIGTERM)
            want = 128 + signal.SIGTERM
        elif ending == "lost display":
            server.terminate()
            server.wait()
            want = 57
        else:
            process.stdin.close()
            want = 0
        status = process.wait(timeout=30)
        errors = process.stderr.read().decode()
        check(status == want, f"{label}: status {want} (got {status}, {errors!r})")
    finally:
        kill_if_running(process)
        server.terminate()
        server.wait()
    if ending != "full disk":
        check_recording(gif_picture, path, folder, label, pictures, pictures[-1][1])
        return
    check_stopped_recording(gif_picture, path, folder, label, pictures, errors,
                            f"the recording to '{path}' stopped: File too large; "
                            "the frames before are kept")


def file_limit(size):
    def limit():
        # As a shell's limit leaves it: the signal that would end the process.
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


def saver_run(program, gif_picture, folder):
    label = "screen saver on the root window"
    path = os.path.join(folder, "saver.gif")
    server, display = start_x_server("800x600x24")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    try:
        process = subprocess.Popen([program, "--root", f"--record={path}"],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=env)
        time.sleep(3)
        process.send_signal(signal.SIGTERM)
        status = process.wait(timeout=30)
        check(status == 128 + signal.SIGTERM, f"{label}: ended by SIGTERM (got {status})")
    finally:
        server.terminate()
        server.wait()
    read = read_recording(gif_picture, path, folder)
    if read is not None:
        screen, _, frames, last = read
        check(screen[:2] == ["640", "480"] and len(frames) > 10 and any(last),
              f"{label}: 640 x 480, {len(frames)} frames of the drawing")


def refused(program, folder):
    path = os.path.join(folder, "missing", "run.gif")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    done = subprocess.run([program, f"--record={path}"], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, env=env, timeout=20)
    check(done.returncode == 2 and
          done.stderr == f"quombel: --record: cannot write '{path}': No such file or directory\n",
          f"a file that cannot be written is refused first ({done.returncode}, {done.stderr!r})")
    # With no display nothing is recorded: a file that was there, and a link
    # to it, stay as they were.
    kept_folder = os.path.join(folder, "kept")
    os.mkdir(kept_folder)
    notes = os.path.join(kept_folder, "notes.txt")
    link = os.path.join(kept_folder, "notes-link")
    with open(notes, "w") as file:
        file.write("an older file\n")
    os.symlink("notes.txt", link)
    for name in (notes, link):
        done = subprocess.run([program, f"--record={name}", "-a", "3,0,0,0"],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, env=env,
                              timeout=20)
        kept = None
        if os.path.exists(notes):
            with open(notes) as file:
                kept = file.read()
        check(done.returncode == 5 and kept == "an older file\n" and os.path.islink(link) and
              sorted(os.listdir(kept_folder)) == ["notes-link", "notes.txt"],
              f"with no display, --record={os.path.basename(name)} leaves what was there "
              f"({done.returncode}, {kept!r}, {sorted(os.listdir(kept_folder))})")


def main():
    faketime = require_frozen_clock()
    program, memory_picture, gif_picture = (os.path.abspath(p) for p in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as folder:
        refused(program, folder)
        (_, small, clock), (_, large, large_clock) = RUNS
        run(program, faketime, memory_picture, gif_picture, folder, 1, small, clock, "end")
        run(program, faketime, memory_picture, gif_picture, folder, 2, large, large_clock,
            "SIGTERM")
        run(program, faketime, memory_picture, gif_picture, folder, 1, small, clock,
            "lost display")
        run(program, faketime, memory_picture, gif_picture, folder, 1, small, clock, "full disk",
            file_limit(20_000))
        saver_run(program, gif_picture, folder)
    finish()


if __name__ == "__main__":
    main()
