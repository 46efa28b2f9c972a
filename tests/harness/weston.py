"""A private weston, a compositor that draws no window frames (it offers no
xdg-decoration, as GNOME's does not), so that the program's frame is
libdecor's. It runs on its X11 backend inside a private Xvfb, drawing with
pixman: its output is an X window, read back from the X server, and keys and
clicks reach it through xdotool."""

import os
import shutil
import subprocess
import sys
import tempfile

from harness.polling import wait_for
from harness.wayland import client_env
from harness.x_session import screenshot, start_x_server, xdotool

# No panel, no background picture, no screen lock, no animation: the output is
# black but for the program's window.
CONFIG = """[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
startup-animation=none
"""

TOOLS = ("weston", "weston-info", "Xvfb", "xdotool", "import")


class Weston:
    """weston with one output of width x height logical pixels; env() is what
    a client needs to reach it, with no X display."""

    def __init__(self, width, height):
        self.folder = tempfile.mkdtemp(prefix="quombel-weston-")
        self.runtime = os.path.join(self.folder, "run")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.folder, "weston.ini")
        with open(config, "w") as file:
            file.write(CONFIG)
        # Room beside the output, for the pointer to come into it from.
        self.server, self.display = start_x_server(f"{width + 64}x{height + 64}x24",
                                                   black_root=True)
        self.outside = (width + 32, height + 32)
        self.x_env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime)
        self.socket = "wayland-quombel"
        self.log = open(os.path.join(self.folder, "weston.log"), "w")
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}",
             f"--height={height}", "-c", config, f"--socket={self.socket}"],
            env=self.x_env, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = wait_for(self._output_window, 20, step=0.1,
                               until=lambda window: window or self.process.poll() is not None)
        if self.window is None:
            self.stop()
            sys.exit("weston did not start")

    def _output_window(self):
        if not os.path.exists(os.path.join(self.runtime, self.socket)):
            return None
        found = xdotool("search", "--class", "^Weston Compositor$", env=self.x_env).stdout.split()
        return found[0] if found else None

    def env(self, base=None):
        return client_env(self.runtime, self.socket, base)

    def globals(self):
        """The names of the globals the compositor offers."""
        out = subprocess.run(["weston-info"], env=self.env(), capture_output=True, text=True,
                             timeout=20).stdout
        return {line.split("'")[1] for line in out.splitlines() if "interface: '" in line}

    def screenshot(self):
        """The output's width, height and RGB bytes."""
        return screenshot(self.window, self.x_env)

    def grab(self):
        width, height, pixels = self.screenshot()
        return pixels, width, height

    def key(self, *keys):
        """Keys pressed into the output, with the pointer over it (xdotool's names)."""
        xdotool("windowfocus", "--sync", self.window, env=self.x_env)
        xdotool("key", "--delay", "80", *keys, env=self.x_env)

    def click(self, x, y):
        """A click at (x, y) on the output; the pointer comes in from beside
        it, as weston's X11 backend follows the pointer from its entry."""
        xdotool("mousemove", *(str(side) for side in self.outside), env=self.x_env)
        xdotool("mousemove", "--window", self.window, str(x), str(y), env=self.x_env)
        xdotool("click", "1", env=self.x_env)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
