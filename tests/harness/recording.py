"""A recording read back as a viewer shows it (the e2e_gif_picture helper,
giflib): whole, 640 x 480 in the program's colours, looping, and holding
the pictures a run showed."""

import os
import subprocess
import zlib

from harness.checks import check
from harness.picture import PALETTE
from harness.piped_waits import DRAWING_WAIT


def read_recording(gif_picture, path, folder):
    """The recording's screen line, palette, frames and last picture; None
    when it does not read as a whole GIF."""
    last = os.path.join(folder, "last.bin")
    done = subprocess.run([gif_picture, path, last], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        check(False, f"{path} reads as a whole GIF ({done.stderr.strip()})")
        return None
    screen, palette, frames = None, [], []
    for line in done.stdout.splitlines():
        kind, *fields = line.split()
        if kind == "screen":
            screen = fields
        elif kind == "colour":
            palette.append(tuple(int(f) for f in fields))
        elif kind == "frame":
            frames.append([int(f) for f in fields])
    with open(last, "rb") as file:
        return screen, palette, frames, file.read()


def check_recording(gif_picture, path, folder, label, pictures, last_picture, held=True):
    """The recording is whole, 640 x 480 in the program's colours, looping;
    every picture of pictures is one of its frames, in order; its last frame
    is last_picture, and held as long as it was shown unless the run was
    killed (held False: its delay is then the one a frame has until the next)."""
    read = read_recording(gif_picture, path, folder)
    if read is None:
        return None
    screen, palette, frames, last = read
    check(screen == ["640", "480", "GIF89a", "1"] and palette == PALETTE,
          f"{label}: 640 x 480, looping, the program's 16 colours ({screen}, {len(palette)})")
    check(all(delay >= 2 for *_, delay, _, _ in frames),
          f"{label}: every frame's delay is 2 hundredths or more")
    # The program waited a moment at least with its last picture, however it ended.
    check(not held or frames[-1][4] >= 20,
          f"{label}: the last frame is held as long as it was shown ({frames[-1][4]} hundredths)")
    crcs = [frame[-1] for frame in frames]
    at = 0
    for count, picture in pictures:
        crc = zlib.crc32(picture)
        while at < len(crcs) and crcs[at] != crc:
            at += 1
        check(at < len(crcs), f"{label}: the picture at the wait after {count} bytes is a frame")
    wrong = sum(a != b for a, b in zip(last, last_picture))
    check(len(last) == len(last_picture) and wrong == 0,
          f"{label}: the last frame is the in-memory picture ({wrong} pixels differ)")
    return frames


def check_stopped_recording(gif_picture, path, folder, label, pictures, said, line):
    """A recording that a failed write stopped: standard error holds line
    alone, and the file, whole, every picture shown before the drawing's
    burst (the frame that did not fit)."""
    lines = said.splitlines()
    check(len(lines) == 1 and lines[0] == line,
          f"{label}: one line says the recording stopped ({said!r})")
    kept = [(count, picture) for count, picture in pictures if count < DRAWING_WAIT]
    return check_recording(gif_picture, path, folder, label, kept, kept[-1][1])
