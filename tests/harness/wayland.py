"""A private headless Wayland compositor (sway on wlroots' headless backend,
drawing with pixman, as there may be no GPU), its output read back with grim
and keys typed with wtype.

sway refuses to run as root: run as root, it is started as nobody in a runtime
folder of nobody's own (root's clients reach it all the same). With no input
devices the seat has a keyboard only while a virtual one is connected, and
SDL turns its text input on only when a keyboard is there as it starts, so a
wtype that holds its keyboard for the whole session is started first."""

import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from harness.polling import wait_for

CONFIG = """output HEADLESS-1 mode {width}x{height} scale {scale}
default_border none
default_floating_border none
gaps inner 0
gaps outer 0
seat * hide_cursor 1
xwayland disable
{extra}
"""

TOOLS = ("sway", "grim", "wtype", "setpriv")


def client_env(runtime, socket, base=None):
    """What a client needs to reach the compositor of this runtime folder and
    socket, with no X display, so that the program's own Wayland window is the
    one it opens."""
    env = dict(os.environ if base is None else base)
    for name in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_SOCKET"):
        env.pop(name, None)
    env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, SDL_AUDIODRIVER="dummy")
    return env


class Compositor:
    """sway with one headless output of the size given (device pixels) at the
    scale given; extra is more of its configuration. env() is what a client
    needs to reach it, with no X display, so that the program's own Wayland
    window is the one it opens."""

    def __init__(self, width, height, extra="", scale=1):
        self.folder = tempfile.mkdtemp(prefix="quombel-wayland-")
        os.chmod(self.folder, 0o755)
        self.runtime = os.path.join(self.folder, "run")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.folder, "config")
        with open(config, "w") as file:
            file.write(CONFIG.format(width=width, height=height, scale=scale, extra=extra))
        os.chmod(config, 0o644)
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.runtime, nobody.pw_uid, nobody.pw_gid)
            command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                       "--clear-groups", *command]
        self.log = open(os.path.join(self.folder, "sway.log"), "w")
        server_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                      "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
                      "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman",
                      "WLR_HEADLESS_OUTPUTS": "1"}
        # setpriv execs sway, so the process is the compositor itself.
        self.process = subprocess.Popen(command, env=server_env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.socket = self._wait_for_socket()
        self.keyboard = None
        if self.socket is None:
            self.stop()
            sys.exit("sway did not start: " + self.read_log()[-2000:])
        # The keyboard for the whole session: wtype holding it for 600 s.
        self.keyboard = subprocess.Popen(["wtype", "-s", "600000"], env=self.env(),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def _wait_for_socket(self):
        """The compositor's socket's name; None when it ends or makes none in time."""
        def socket():
            return next((name for name in os.listdir(self.runtime)
                         if name.startswith("wayland-") and not name.endswith(".lock")), None)
        return wait_for(socket, 20, step=0.02,
                        until=lambda name: name or self.process.poll() is not None)

    def env(self, base=None):
        return client_env(self.runtime, self.socket, base)

    def read_log(self):
        with open(os.path.join(self.folder, "sway.log"), errors="replace") as file:
            return file.read()

    def type(self, *args):
        """wtype with these arguments: text, or -k NAME, -M/-m MODIFIER."""
        subprocess.run(["wtype", *args], env=self.env(), timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def swaymsg(self, *args):
        sockets = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        if not sockets:
            return ""
        return subprocess.run(["swaymsg", "-s", os.path.join(self.runtime, sockets[0]), *args],
                              capture_output=True, text=True, timeout=20).stdout

    def views(self):
        """The windows on the output: a record of each, as sway tells it."""
        found = []

        def walk(node):
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                if child.get("pid"):
                    found.append(child)
                walk(child)
        tree = self.swaymsg("-t", "get_tree")
        if tree:
            walk(json.loads(tree))
        return found

    def view_of(self, pid):
        return next((view for view in self.views() if view.get("pid") == pid), None)

    def wait_for_view(self, process, timeout=20):
        """Whether the process's window appears on the output in time."""
        return wait_for(lambda: self.view_of(process.pid) is not None, timeout, step=0.1,
                        until=lambda shown: shown or process.poll() is not None)

    def screenshot(self):
        """The output's width, height and RGB bytes."""
        shot = subprocess.run(["grim", "-t", "ppm", "-"], env=self.env(), capture_output=True,
                              timeout=30).stdout
        fields = shot.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6":
            return 0, 0, b""
        return int(fields[1]), int(fields[2]), fields[4]

    def grab(self):
        """The output, which the window fills, as (pixels, width, height), as
        x_session.grab reads a window back."""
        width, height, pixels = self.screenshot()
        return pixels, width, height

    def kill(self):
        """Ends the compositor at once, as a crash would."""
        self.process.kill()
        self.process.wait()

    def stop(self):
        for process in (self.keyboard, self.process):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
