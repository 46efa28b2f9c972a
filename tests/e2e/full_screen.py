"""Full screen under a window manager (openbox), which X11 needs to grant it:
-f covers the screen with the picture at its largest whole scale, black
around it, no mouse pointer over it; Alt+Enter gives the window back, with its
pointer, and is not a key for the drawing. With no window manager to grant
it, -f covers the screen all the same, and Alt+Enter gives back a window that
shows the whole picture: never a part of it.

Usage: full_screen.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys
import time

from harness.checks import check, finish, require
from harness.picture import lit_box
from harness.polling import wait_for
from harness.terminal import TerminalRun
from harness.x_session import screenshot, start_x_server, window_colours, xdotool
from harness.x_windows import pointer_visible

PROGRAM = os.path.abspath(sys.argv[1])
SCREEN = (1280, 1024)


def geometry(window):
    """The window's size and place on the screen, as xwininfo tells them."""
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                          timeout=20).stdout
    found = {key: int(value) for key, value in
             re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return (found.get("Absolute upper-left X"), found.get("Absolute upper-left Y"),
            found.get("Width"), found.get("Height"))


def picture_box(window_place, timeout=15):
    """The box around what the screen shows once the drawing has crossed the
    picture from edge to edge in the window placed so (x, y, width, height)."""
    x, y, width, _ = window_place
    time.sleep(0.5)
    return wait_for(lambda: lit_box(screenshot("root")), timeout, step=0.5,
                    until=lambda box: box and box[0] <= x + 2 and box[2] >= x + width - 2)


def sigterm_ends(run, label):
    run.process.send_signal(signal.SIGTERM)
    status, _ = run.finish()
    check(status == 128 + signal.SIGTERM, f"{label}: SIGTERM ends it (got {status})")


def without_a_window_manager():
    server, display = start_x_server("1024x768x24")
    os.environ["DISPLAY"] = display  # for xdotool, xwininfo and import too
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    try:
        run = TerminalRun(PROGRAM, env, "no window manager", args=["-f", "-a", "1,0,0,0"])
        if run.window is None:
            run.process.kill()
            return
        whole = (0, 0, 1024, 768)
        check(wait_for(lambda: geometry(run.window) == whole, 10),
              f"no window manager, full screen: the window covers the screen "
              f"({geometry(run.window)})")
        # The picture at scale 1, centred: 640 x 480 at (192, 144).
        box = picture_box(whole)
        check(box == (192, 144, 832, 624),
              f"no window manager, full screen: the whole picture, centred ({box})")
        xdotool("key", "--window", run.window, "alt+Return")
        check(wait_for(lambda: geometry(run.window)[2:] == (640, 480), 10),
              f"no window manager, Alt+Enter: a window of the picture's size "
              f"({geometry(run.window)})")
        place = geometry(run.window)
        time.sleep(0.5)
        box = picture_box(place)
        check(box == (place[0], place[1], place[0] + 640, place[1] + 480),
              f"no window manager, Alt+Enter: the window shows the whole picture "
              f"({box} in {place})")
        sigterm_ends(run, "no window manager")
    finally:
        server.terminate()
        server.wait()


def main():
    require("Xvfb", "openbox", "xdotool", "xwininfo", "import")
    without_a_window_manager()
    server, display = start_x_server(f"{SCREEN[0]}x{SCREEN[1]}x24")
    os.environ["DISPLAY"] = display
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        run = TerminalRun(PROGRAM, env, "full screen", args=["-f", "-a", "1,0,0,0"])
        if run.window is None:
            run.process.kill()
            return
        whole = (0, 0, *SCREEN)
        check(wait_for(lambda: geometry(run.window) == whole, 10),
              f"full screen: the window covers the screen ({geometry(run.window)})")
        # Twice the picture fits 1280 x 1024: 1280 x 960, centred, 32 rows of black above.
        time.sleep(0.5)
        box = wait_for(lambda: lit_box(screenshot("root")), 15, step=0.5,
                       until=lambda box: box and box[2] - box[0] >= SCREEN[0] - 4 and
                       box[3] >= 900)
        check(box is not None and box[0] <= 2 and box[1] in (32, 33, 34) and
              box[2] >= SCREEN[0] - 2 and 900 <= box[3] <= 32 + 960,
              f"full screen: the picture at twice its size, centred ({box})")

        xdotool("mousemove", "--sync", "640", "512")
        time.sleep(0.3)
        check(not pointer_visible(), "full screen: no mouse pointer over the picture")

        xdotool("windowfocus", "--sync", run.window)
        xdotool("key", "alt+Return")
        windowed = (640, 480)
        check(wait_for(lambda: geometry(run.window)[2:] == windowed, 10),
              f"Alt+Enter: the window comes back at its own size ({geometry(run.window)})")
        time.sleep(1)
        colours = window_colours(run.window)
        check(run.running() and len(colours) >= 8,
              f"Alt+Enter: not a key for the drawing, which goes on ({len(colours)} colours)")
        check(pointer_visible(), "Alt+Enter: the window shows the mouse pointer again")
        xdotool("key", "alt+Return")
        check(wait_for(lambda: geometry(run.window) == whole, 10),
              f"Alt+Enter again: the whole screen ({geometry(run.window)})")
        sigterm_ends(run, "full screen")
    finally:
        manager.terminate()
        manager.wait()
        server.terminate()
        server.wait()
    finish()


main()
