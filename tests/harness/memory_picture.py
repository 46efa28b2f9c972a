"""The picture the in-memory backend computes (the e2e_memory_picture
helper) for the same answers and time of day as a real run."""

import os
import subprocess
import sys


def expected_picture(memory_picture, clock, count, answers, folder):
    """The in-memory picture, 640 x 480 attributes, once the run asks for
    byte count + 1 of answers."""
    out = os.path.join(folder, f"picture-{clock}-{count}.bin")
    done = subprocess.run([memory_picture, clock, str(count), answers.decode(), out],
                          env=dict(os.environ, TZ="UTC"), capture_output=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"the in-memory run failed: {done.stderr.decode()}")
    with open(out, "rb") as file:
        return file.read()
