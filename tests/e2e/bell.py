"""The bell, heard through SDL's disk audio driver, which writes what the
program plays to a file: Up in an entry rings it and writes one short tone;
Left at the start of an entry does not, and adds no tone (silence at most).

Usage: bell.py PROGRAM
"""

import array
import os
import sys
import tempfile
import time

from harness.checks import check, finish, require
from harness.terminal import TerminalRun
from harness.x_session import start_x_server

PROGRAM = os.path.abspath(sys.argv[1])
RATE = 44100  # what the bell asks the device for; the disk driver takes it
TONE = RATE // 10  # a tenth of a second


def loud_samples(path):
    """How many samples of the file are not silence (signed 16-bit, mono)."""
    if not os.path.exists(path):
        return 0
    samples = array.array("h")
    with open(path, "rb") as audio:
        data = audio.read()
    samples.frombytes(data[:len(data) - len(data) % 2])
    return sum(1 for sample in samples if sample != 0)


def main():
    require("Xvfb")
    server, display = start_x_server()
    os.environ["DISPLAY"] = display  # for xdotool too
    env = dict(os.environ, SDL_AUDIODRIVER="disk")
    env.pop("SDL_VIDEODRIVER", None)
    with tempfile.TemporaryDirectory() as folder:
        audio = os.path.join(folder, "bell.raw")
        env["SDL_DISKAUDIOFILE"] = audio
        try:
            run = TerminalRun(PROGRAM, env, "bell")
            run.type(b"\x1b[D", pause=0)  # Left at the start of the first entry
            time.sleep(1)
            check(run.running(), "bell: Left at the start is taken quietly")
            check(loud_samples(audio) == 0, "bell: Left at the start writes no tone")

            run.type(b"\x1b[A", pause=0)  # Up means nothing in an entry: the bell
            time.sleep(1.5)
            loud = loud_samples(audio)
            # Eased in and out, so a sample or two at either end is silent.
            check(TONE - 20 <= loud <= TONE, f"bell: Up writes one tone of {TONE} samples ({loud})")

            run.type(b"7\x1b[D\x1b[D", pause=0.2)  # Left at the start once more, after a move
            time.sleep(1)
            after = loud_samples(audio)
            check(after == loud, f"bell: Left at the start adds no tone ({after - loud} samples)")

            run.type(b"\x03", pause=0.5)  # Ctrl+C: *Break*, then a key ends it
            run.type(b" ")
            status, _ = run.finish()
            check(status == 130, f"bell: the run ends with its break (got {status})")
        finally:
            server.terminate()
            server.wait()
    finish()


main()
