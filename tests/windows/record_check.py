"""The Windows program's recording under Wine read back: its frames are what
the window showed, and the file is whole however the run ends.

    record_check.py QUOMBEL.EXE MEMORY_PICTURE GIF_PICTURE

Runs with their answers on a pipe and --time, as picture_check.py makes
them, recorded with --record and read back by GIF_PICTURE (giflib):
- to the end of the input: the picture of every wait is one of the
  recording's frames, in order, and the last frame is the closing screen as
  the in-memory backend drew it, pixel for pixel;
- killed (SIGKILL) while the drawing waits: a whole GIF whose last frame is
  the drawing;
- with a file that may not grow past a few kilobytes (the process's file
  size limit, its signal ignored, so that the write fails): one line on
  standard error, the run goes on to its end, and the file holds the frames
  before;
- into NUL, a device, written as it is: nothing said, to Ctrl+C's end;
- with a file that cannot be written: one line and status 2; with no
  display, so that nothing is recorded, a file that was there stays as it
  was and nothing is left beside it.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

from harness.checks import check, finish
from harness.memory_picture import expected_picture
from harness.piped_waits import ANSWERS, DRAWING_WAIT, RUNS, WAITS, give_answers
from harness.processes import kill_if_running
from harness.recording import check_recording, check_stopped_recording
from harness.wine import WINE_RUNNER, WineSession, require_wine


def windows_path(path):
    """A path of this system as Wine's drive Z: names it."""
    return "Z:" + path.replace("/", "\\")


def quoted(path):
    """The Windows path as the program's lines quote it, its backslashes escaped."""
    return "'" + windows_path(path).replace("\\", "\\\\") + "'"


def file_limit(size):
    def limit():
        # Ignored, as a Windows program knows no such signal: the write fails instead.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


def run(program, memory_picture, gif_picture, folder, ending, preexec=None):
    (_, size, clock) = RUNS[0]
    label = f"Windows, {ending}"
    path = os.path.join(folder, f"{ending.replace(' ', '-')}.gif")
    counts = WAITS if ending != "killed" else [c for c in WAITS if c <= DRAWING_WAIT]
    errors = tempfile.TemporaryFile()
    with WineSession(f"{size}x24") as wine:
        process = wine.start(program, f"--time={clock}", f"--record={windows_path(path)}",
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=errors,
                             preexec_fn=preexec)
        try:
            if not give_answers(process, counts):
                check(False, f"{label}: the program waits at each pause of its input")
                return
            if ending == "killed":
                process.send_signal(signal.SIGKILL)
                want = -signal.SIGKILL
            else:
                process.stdin.close()
                want = 0
            status = process.wait(timeout=30)
            errors.seek(0)
            said = errors.read().decode()
            check(status == want, f"{label}: status {want} (got {status}, {said!r})")
        finally:
            kill_if_running(process)
    pictures = [(count, expected_picture(memory_picture, clock, count, ANSWERS, folder))
                for count in counts]
    if ending != "full disk":
        check_recording(gif_picture, path, folder, label, pictures, pictures[-1][1],
                        held=ending != "killed")
        return
    # Wine tells a write past the file-size limit as ERROR_GEN_FAILURE.
    check_stopped_recording(gif_picture, path, folder, label, pictures, said,
                            f"the recording to {quoted(path)} stopped: "
                            "General failure; the frames before are kept")


def no_display(program, folder):
    with WineSession() as wine, tempfile.TemporaryFile() as err:
        env = dict(wine.env)
        env.pop("DISPLAY")

        def run_with(name):
            # Standard error into a file: Wine's own services hold on to a pipe.
            err.seek(0)
            err.truncate()
            done = subprocess.run([WINE_RUNNER, program, f"--record={windows_path(name)}",
                                   "-a", "3,0,0,0"], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=err, env=env, timeout=60)
            err.seek(0)
            return done.returncode, err.read().decode().replace("\r", "")

        missing = os.path.join(folder, "missing", "run.gif")
        status, said = run_with(missing)
        check(status == 2 and said == f"quombel: --record: cannot write {quoted(missing)}: "
                                      "No such file or directory\n",
              f"Windows: a file that cannot be written is refused first ({status}, {said!r})")
        # With no display the window cannot open, and nothing is recorded.
        kept_folder = os.path.join(folder, "kept")
        os.mkdir(kept_folder)
        notes = os.path.join(kept_folder, "notes.txt")
        with open(notes, "w") as file:
            file.write("an older file\n")
        status, said = run_with(notes)
        with open(notes) as file:
            kept = file.read()
        check(status == 5 and kept == "an older file\n" and os.listdir(kept_folder) == ["notes.txt"],
              f"Windows: with no display, --record=notes.txt leaves what was there "
              f"({status}, {kept!r}, {os.listdir(kept_folder)})")


def device_run(program):
    """A device is written as it is: a drawing recorded into NUL, ended by
    Ctrl+C, says nothing of its recording."""
    label = "Windows, NUL"
    with WineSession() as wine, tempfile.TemporaryFile() as errors:
        _, console = os.openpty()  # the console, as picture_check.py makes it
        process = wine.start(program, "--answers=3,0,0,0", "--record=NUL", stdin=console,
                             stdout=subprocess.DEVNULL, stderr=errors)
        try:
            time.sleep(4)
            check(process.poll() is None, f"{label}: the drawing runs")
            process.send_signal(signal.SIGINT)
            status = process.wait(timeout=30)
            errors.seek(0)
            said = errors.read().decode(errors="replace")
            check(status == 130 and said == "",
                  f"{label}: status 130 and nothing said (got {status}, {said!r})")
        finally:
            kill_if_running(process)
            os.close(console)


def main():
    require_wine()
    program, memory_picture, gif_picture = (os.path.abspath(p) for p in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as folder:
        no_display(program, folder)
        run(program, memory_picture, gif_picture, folder, "end")
        run(program, memory_picture, gif_picture, folder, "killed")
        run(program, memory_picture, gif_picture, folder, "full disk", file_limit(20_000))
        device_run(program)
    finish()


main()
