"""What the end-to-end tests share: a private X server, xdotool, the window's
colours read back, and the checks' record."""

import ctypes
import ctypes.util
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import termios
import time

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


# The exit status that CTest takes as a skip: a tool the test needs is missing.
SKIP = 77


def require(*tools):
    """Skips the test when one of the tools is missing here; with
    QUOMBEL_E2E_REQUIRED=1, as CI sets it, fails it instead."""
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"this test needs {tool}", flush=True)
            sys.exit(1 if os.environ.get("QUOMBEL_E2E_REQUIRED") == "1" else SKIP)


def finish():
    if failures:
        sys.exit(f"{len(failures)} end-to-end check(s) failed")


def start_x_server(screen="1280x1024x24", black_root=False):
    """A private Xvfb and its display name; black_root leaves only the
    program's window to put colour on the screen. The server does not reset
    when its last client leaves: a client connecting during a reset is
    refused, and runs here start one after another."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
         *(["-br"] if black_root else []), "-noreset", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def xdotool(*args, timeout=20, env=None):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout,
                          env=env)


def find_window(pid, timeout=20, env=None):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--pid", str(pid), env=env)
        ids = found.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    return None


def wait_exit(process, timeout):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def kill_if_running(process):
    """Ends a run a failed check left going, and reaps it."""
    if process.poll() is None:
        process.kill()
        process.wait()


def ask_window_to_close(window):
    """Sends what a window manager's close button sends: WM_DELETE_WINDOW."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window)
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


PALETTE = {(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)}


def window_colours(window):
    """The set of colours the window shows, read back from the X server."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=30).stdout
    return {tuple(shot[i:i + 3]) for i in range(0, len(shot) - 2, 3)}


def grab(window, env):
    """The window's pixels, 3 bytes each, and its size."""
    shot = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                          capture_output=True, env=env, timeout=30).stdout
    size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True, env=env, timeout=20).stdout
    fields = dict(line.split("=", 1) for line in size.split())
    return shot, int(fields["WIDTH"]), int(fields["HEIGHT"])


def process_state(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return fields[0], int(fields[11]) + int(fields[12])


def settle(process, timeout=20):
    """Waits until the program sleeps with no CPU spent over a moment, twice
    in a row; False when it ended or never did."""
    quiet = 0
    deadline = time.monotonic() + timeout
    while quiet < 2 and time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        state, cpu = process_state(process.pid)
        time.sleep(0.2)
        again_state, again_cpu = process_state(process.pid)
        quiet = quiet + 1 if state == again_state == "S" and cpu == again_cpu else 0
    return quiet == 2


def settled_grab(process, window, env):
    """The window once the program waits and the picture has stopped changing."""
    return settled_shot(process, lambda: grab(window, env))


def settled_shot(process, take):
    """What take() reads back once the program waits and it has stopped changing."""
    last = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        time.sleep(0.15)
        if process.poll() is not None:
            return None
        state, cpu = process_state(process.pid)
        shot = take()
        again_state, again_cpu = process_state(process.pid)
        settled = state == again_state == "S" and cpu == again_cpu
        if settled and shot == last:
            return shot
        last = shot if settled else None
    return None


def screenshot(window="root"):
    """The window's width, height and RGB bytes, read back from the X server."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          capture_output=True, timeout=30).stdout
    # A binary PPM: P6, width, height, maximum, one blank, then the pixels.
    fields = shot.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        return 0, 0, b""
    return int(fields[1]), int(fields[2]), fields[4]


def pixel(shot, x, y):
    width, _, data = shot
    at = 3 * (y * width + x)
    return tuple(data[at:at + 3])


def lit_box(shot):
    """The smallest box (left, top, right, bottom; right and bottom outside)
    around every pixel that is not black, or None when all are black."""
    width, height, data = shot
    rows = [y for y in range(height) if any(data[3 * y * width:3 * (y + 1) * width])]
    if not rows:
        return None
    columns = [x for x in range(width)
               if any(any(data[3 * (y * width + x):3 * (y * width + x) + 3]) for y in rows[::4])]
    return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1


def drain(fd):
    """Reads what the program wrote to its terminal, so that it never blocks."""
    out = b""
    while True:
        ready, _, _ = select.select([fd], [], [], 0)
        if not ready:
            return out
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return out
        if not chunk:
            return out
        out += chunk


class TerminalRun:
    """The program in a terminal of its own, so that standard input and output
    are the console, with its window found."""

    def __init__(self, program, env, label, args=(), ignored=()):
        self.master, slave = pty.openpty()

        def ignore_signals():
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)

        self.process = subprocess.Popen([program, *args], stdin=slave, stdout=slave,
                                        stderr=slave, env=env, start_new_session=True,
                                        preexec_fn=ignore_signals if ignored else None)
        os.close(slave)
        self.window = self.find_window(env)
        check(self.window is not None, f"{label}: the window opens")
        time.sleep(0.3)

    def find_window(self, env):
        return find_window(self.process.pid, env=env)

    def running(self):
        drain(self.master)
        return self.process.poll() is None

    def type(self, text, pause=0.15):
        for byte in text:
            os.write(self.master, bytes([byte]))
            time.sleep(pause)

    def raw(self):
        """Whether the terminal is raw: the two ends of a pseudo-terminal share their settings."""
        return not termios.tcgetattr(self.master)[3] & termios.ICANON

    def finish(self):
        """The exit status (None when it did not end) and what reached the terminal."""
        status = wait_exit(self.process, 20)
        terminal = drain(self.master)
        os.close(self.master)
        return status, terminal


class TestWindow:
    """A plain window of the test's own, as a screen saver makes one for the
    program to draw into; it lives while the object does."""

    def __init__(self, width, height):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        for name in ["XMapWindow", "XDestroyWindow"]:
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint,
                                      ctypes.c_uint]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the X display to make a window on")
        # A background of a colour the program never paints.
        self.id = x11.XCreateSimpleWindow(self.display, x11.XDefaultRootWindow(self.display),
                                          0, 0, width, height, 0, 0, 0x123456)
        x11.XMapWindow(self.display, self.id)
        x11.XSync(self.display, 0)

    def resize(self, width, height):
        self.x11.XResizeWindow(self.display, self.id, width, height)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XDestroyWindow(self.display, self.id)
        self.x11.XCloseDisplay(self.display)


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_visible():
    """Whether the mouse pointer shows where it is: any pixel of the cursor
    image the X server has for it (XFixes) is not transparent."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    fixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    image = fixes.XFixesGetCursorImage(display)
    visible = True
    if image:
        size = image.contents.width * image.contents.height
        visible = any(image.contents.pixels[i] >> 24 for i in range(size))
        x11.XFree(image)
    x11.XCloseDisplay(display)
    return visible
