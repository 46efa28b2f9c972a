"""What the Windows tests share: the Windows program under wine64 in a
private prefix, on a private X server with openbox (without a window
manager every window's close waits two seconds), and nothing of it left
running afterwards (wineserver -k for the prefix, then the X server).

The prefix is WINEPREFIX when set (CTest sets one in the build folder),
else one in a temporary folder, made on first use without the Mono and
Gecko installs, which nothing here needs."""

import os
import shutil
import subprocess
import tempfile

from harness.checks import require
from harness.polling import wait_for
from harness.processes import marked_processes
from harness.x_session import MonitorsServer, start_x_server, xdotool

WINDOWS_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows")
WINE_RUNNER = os.path.join(WINDOWS_TESTS, "wine.sh")
PREFIX_MAKER = os.path.join(WINDOWS_TESTS, "make_prefix.sh")
# How long a wait for Wine may take, and how often to look: it answers late
# on a busy machine.
WINE_WAIT = dict(timeout=15, step=0.1)


def wine_tool(name):
    found = shutil.which(name)
    if found:
        return found
    path = os.path.join("/usr/lib/wine", name)
    return path if os.path.exists(path) else None


def require_wine(*tools):
    """Skips (or, with QUOMBEL_E2E_REQUIRED=1, fails) where a tool is missing."""
    require("Xvfb", "openbox", *tools,
            missing=[t for t in ("wine64", "wineserver") if wine_tool(t) is None])


def prepare_prefix(env):
    """Makes env's WINEPREFIX unless a whole one is there, and keeps a
    wineserver running for it."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([PREFIX_MAKER], env=env, timeout=120, check=True, **quiet)
    # A server kept running makes each program start in a fraction of a second.
    subprocess.run([wine_tool("wineserver"), "-p"], env=env, **quiet)  # 2: one runs already
    # Wine's own services start with the first program and keep its output open.
    subprocess.run([WINE_RUNNER, "cmd", "/c", "exit"], env=env, timeout=60, **quiet)


def find_named(name, env, timeout=30):
    """The shown window of this title, waited for."""
    def first():
        found = xdotool("search", "--onlyvisible", "--name", f"^{name}$", env=env).stdout.split()
        return found[0] if found else None
    return wait_for(first, timeout)


def geometry(window, env):
    """The window's x, y, width and height: under Wine, its client area's."""
    out = xdotool("getwindowgeometry", "--shell", window, env=env).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


class WineSession:
    """An X server, openbox on it, and the environment for Wine there."""

    def __init__(self, screen="1024x768x24", monitors=None):
        """monitors: the sizes of several monitors side by side, in place of screen."""
        self.temporary = None
        prefix = os.environ.get("WINEPREFIX")
        if not prefix:
            self.temporary = tempfile.mkdtemp(prefix="quombel-wine-")
            prefix = os.path.join(self.temporary, "prefix")
        if monitors:
            self.server = MonitorsServer(monitors)
            self.display = self.server.display
        else:
            self.server, self.display = start_x_server(screen)
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("XSCREENSAVER_WINDOW", None)
        # Marks every process started in this session, Wine's own included.
        self.env["QUOMBEL_WINE_SESSION"] = f"{os.getpid()}-{id(self)}"
        self.window_manager = subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        try:
            prepare_prefix(self.env)
        except BaseException:
            self.close()
            raise

    def start(self, program, *args, **popen):
        return subprocess.Popen([WINE_RUNNER, program, *args], env=self.env, **popen)

    def run(self, program, *args, timeout=60):
        """Runs a program to its end. Its output goes through files: Wine's own
        services, started with the first program, hold on to pipes."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run([WINE_RUNNER, program, *args], env=self.env, stdout=out,
                                  stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(done.args, done.returncode, out.read(), err.read())

    def leftovers(self):
        """The processes of this session still running."""
        mark = ("QUOMBEL_WINE_SESSION=" + self.env["QUOMBEL_WINE_SESSION"]).encode()
        return list(marked_processes(mark))

    def close(self):
        subprocess.run([wine_tool("wineserver"), "-k"], env=self.env)
        subprocess.run([wine_tool("wineserver"), "-w"], env=self.env, timeout=30)
        self.window_manager.terminate()
        self.window_manager.wait()
        self.server.terminate()
        self.server.wait()
        self.left = self.leftovers()
        if self.temporary:
            shutil.rmtree(self.temporary, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
