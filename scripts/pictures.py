"""Makes the README's pictures from the real program in a private X server:
the dialogue, the drawing and the closing screen, as small palette PNGs.

Usage: pictures.py PROGRAM FOLDER
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import x_session as session  # noqa: E402


def save(window, path):
    """The window as a PNG of at most 16 colours, as small as ImageMagick makes it."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          capture_output=True, check=True, timeout=30).stdout
    subprocess.run(["convert", "ppm:-", "-strip", "-colors", "16", "-define",
                    "png:compression-level=9", "-define", "png:exclude-chunks=date,time",
                    "PNG8:" + path], input=shot, check=True, timeout=30)
    print(f"{path}: {os.path.getsize(path)} bytes", flush=True)


def main():
    program, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    session.require("Xvfb", "import", "convert")
    os.makedirs(folder, exist_ok=True)
    # A screen on which the window opens at its own size.
    server, display = session.start_x_server("1024x768x24")
    os.environ["DISPLAY"] = display
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    try:
        run = session.TerminalRun(program, env, "pictures")
        if run.window is None:
            sys.exit("the window did not open")
        # One answer that is not a number, to show the dialogue's answer to it.
        run.type(b"2\rten\r0\r300\r0", pause=0.05)
        time.sleep(1)
        save(run.window, os.path.join(folder, "dialogue.png"))
        run.type(b"\r")
        time.sleep(1.5)
        save(run.window, os.path.join(folder, "drawing.png"))
        run.type(b" ")
        time.sleep(1)
        save(run.window, os.path.join(folder, "closing.png"))
        run.type(b" ")
        status, _ = run.finish()
        if status != 0:
            sys.exit(f"the program ended with status {status}")
    finally:
        server.terminate()
        server.wait()


main()
