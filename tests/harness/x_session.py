"""A private X server, xdotool, and the window's pixels read back."""

import os
import select
import subprocess
import sys
import time

from harness.picture import colours_of
from harness.polling import settled_shot, wait_for


def start_x_server(screen="1280x1024x24", black_root=False):
    """A private Xvfb and its display name; black_root leaves only the
    program's window to put colour on the screen. The server does not reset
    when its last client leaves: a client connecting during a reset is
    refused, and runs here start one after another. A Wayland display of the
    session the tests run in is forgotten from here on: with it the program
    would open its window there, not on this server."""
    os.environ.pop("WAYLAND_DISPLAY", None)
    return start_server(["Xvfb", "-screen", "0", screen, *(["-br"] if black_root else [])])


class MonitorsServer:
    """Xephyr showing one X screen of several monitors side by side (Xinerama,
    without RandR, which would tell of one), inside an Xvfb of its own."""

    def __init__(self, sizes):
        width = sum(int(size.split("x")[0]) for size in sizes)
        height = max(int(size.split("x")[1]) for size in sizes)
        self.host, host_display = start_x_server(f"{width}x{height}x24")
        layout = []
        left = 0
        for size in sizes:
            layout += ["-origin", f"{left},0", "-screen", size]
            left += int(size.split("x")[0])
        try:
            self.server, self.display = start_server(
                ["Xephyr", "+xinerama", "-extension", "RANDR", *layout],
                env=dict(os.environ, DISPLAY=host_display))
        except BaseException:
            self.host.terminate()
            raise

    def terminate(self):
        self.server.terminate()
        self.server.wait()
        self.host.terminate()

    def wait(self):
        self.host.wait()


def start_server(command, env=None):
    """An X server of this command, told to say its display, and that display."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        [*command, "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        sys.exit(f"{command[0]} did not start")
    return server, ":" + number.decode().strip()


def xdotool(*args, timeout=20, env=None):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout,
                          env=env)


def find_window(pid, timeout=20, env=None):
    """The shown window of the process, waited for; None when none appears."""
    def first():
        ids = xdotool("search", "--onlyvisible", "--pid", str(pid), env=env).stdout.split()
        return ids[0] if ids else None
    return wait_for(first, timeout)


def window_colours(window):
    """The set of colours the window shows, read back from the X server."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=30).stdout
    return colours_of(shot)


def grab(window, env):
    """The window's pixels, 3 bytes each, and its size."""
    shot = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                          capture_output=True, env=env, timeout=30).stdout
    size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True, env=env, timeout=20).stdout
    fields = dict(line.split("=", 1) for line in size.split())
    return shot, int(fields["WIDTH"]), int(fields["HEIGHT"])


def settled_grab(process, window, env):
    """The window once the program waits and the picture has stopped changing."""
    return settled_shot(process, lambda: grab(window, env))


def screenshot(window="root", env=None):
    """The window's width, height and RGB bytes, read back from the X server."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          capture_output=True, env=env, timeout=30).stdout
    # A binary PPM: P6, width, height, maximum, one blank, then the pixels.
    fields = shot.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        return 0, 0, b""
    return int(fields[1]), int(fields[2]), fields[4]
