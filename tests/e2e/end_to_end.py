"""The real program in a real X server (Xvfb), driven as a person would drive it.

1. Typed into the window: the four answers, a key that ends the drawing, the
   closing screen, a last key; the program must end with status 0.
2. Typed in the terminal it was started from: Ctrl+C during the dialogue stops
   it with "*Break*" and, after a key, status 130; a whole run typed there ends
   with status 0.
3. The window manager's close button: the program ends at once, status 0;
   SIGTERM gives the terminal back and ends with status 143.
4. The answers on standard input as a pipe, or given with --answers: the
   drawing ends at the first idle pass, the closing screen waits, the end of
   the input ends the program.
5. Standard input that ends in the middle of the dialogue, with standard output
   in a file: the error line lands in the file and the status is its number.
6. Started with SIGHUP ignored, as under nohup: a SIGHUP changes nothing.
7. Its X server killed under it: the terminal comes back, one line says the
   display connection was lost, and the status is 57.
"""

import ctypes
import ctypes.util
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

PROGRAM = os.path.abspath(sys.argv[1])
CLEAR = b"\x1b[H\x1b[2J"  # what the program writes to blank its terminal
failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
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


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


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


class TerminalRun:
    """The program in a terminal of its own, so that standard input and output
    are the console, with its window found."""

    def __init__(self, env, label, ignored=()):
        self.master, slave = pty.openpty()

        def ignore_signals():
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)

        self.process = subprocess.Popen([PROGRAM], stdin=slave, stdout=slave, stderr=slave,
                                        env=env, start_new_session=True,
                                        preexec_fn=ignore_signals if ignored else None)
        os.close(slave)
        self.window = find_window(self.process.pid, env=env)
        check(self.window is not None, f"{label}: the window opens")
        time.sleep(0.3)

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


def typed_into_the_window(env):
    run = TerminalRun(env, "window")
    if run.window is None:
        run.process.kill()
        return
    xdotool("windowactivate", "--sync", run.window)
    xdotool("windowfocus", "--sync", run.window)
    time.sleep(0.2)
    for answer in ["3", "0", "0", "0"]:
        xdotool("type", "--delay", "30", answer)
        xdotool("key", "Return")
        time.sleep(0.2)
    colours = set()
    deadline = time.monotonic() + 15  # a slow machine may take a while to draw
    while len(colours) < 8 and time.monotonic() < deadline:
        time.sleep(0.5)
        colours = window_colours(run.window)
    check(run.running(), "window: the drawing goes on until a key")
    check(len(colours) >= 8, f"window: it shows the drawing ({len(colours)} colours)")
    check(colours <= PALETTE, f"window: only the palette's colours ({sorted(colours - PALETTE)[:4]})")
    xdotool("key", "space")  # ends the drawing
    time.sleep(0.8)
    check(run.running(), "window: the closing screen waits for a last key")
    xdotool("key", "x")  # the last key
    status, terminal = run.finish()
    check(status == 0, f"window: exit status 0 (got {status})")
    check(terminal.endswith(CLEAR), "window: the terminal is given back blank")


def typed_in_the_terminal(env):
    run = TerminalRun(env, "break")
    run.type(b"12\x03")
    time.sleep(0.8)
    check(run.running(), "break: waits for a key to return to the system")
    run.type(b" ")
    status, terminal = run.finish()
    check(status == 130, f"break: exit status 130 (got {status})")
    check(b"*Break*" in terminal, "break: the terminal keeps the *Break* line")

    run = TerminalRun(env, "terminal")
    run.type(b"2\r0\r0\r1\r")
    time.sleep(0.8)
    check(run.running(), "terminal: the drawing goes on until a key")
    run.type(b"\x1b[A", pause=0)  # Up, an extended key, in one piece, ends the drawing
    time.sleep(0.8)
    check(run.running(), "terminal: the closing screen waits")
    run.type(b"q")
    status, _ = run.finish()
    check(status == 0, f"terminal: exit status 0 (got {status})")


def ended_from_outside(env):
    run = TerminalRun(env, "close")
    if run.window is not None:
        ask_window_to_close(run.window)
    status, terminal = run.finish()
    check(status == 0, f"close: exit status 0 (got {status})")
    check(terminal.endswith(CLEAR), "close: the terminal is given back blank")

    run = TerminalRun(env, "SIGTERM")
    run.process.send_signal(signal.SIGTERM)
    status, terminal = run.finish()
    check(status == 128 + signal.SIGTERM, f"SIGTERM: exit status 143 (got {status})")
    check(terminal.endswith(CLEAR), "SIGTERM: the terminal is given back blank")


def hang_up_ignored(env):
    run = TerminalRun(env, "nohup", ignored=[signal.SIGHUP])
    run.process.send_signal(signal.SIGHUP)
    time.sleep(0.8)
    check(run.running(), "nohup: a SIGHUP ignored from the start leaves the program running")
    run.process.send_signal(signal.SIGTERM)
    status, _ = run.finish()
    check(status == 128 + signal.SIGTERM, f"nohup: SIGTERM still ends it, status 143 (got {status})")


def display_lost(env):
    server, display = start_x_server()
    env = dict(env, DISPLAY=display)
    run = TerminalRun(env, "display lost")
    time.sleep(0.5)
    raw_while_running = run.raw()
    server.kill()
    server.wait()
    status = wait_exit(run.process, 20)
    given_back = not run.raw()
    _, terminal = run.finish()
    check(raw_while_running and given_back, "display lost: the terminal is given back")
    check(status == 57, f"display lost: exit status 57 (got {status})")
    line = f'the connection to the display "{display}" was lost'.encode()
    check(terminal.rstrip(b"\r\n").endswith(line) and terminal.count(b"\n") == 1,
          f"display lost: one line of its own says so ({terminal[-200:]!r})")


def answers_on_a_pipe(env):
    process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env)
    # CR ends an answer; the byte after the fourth ends the drawing.
    out, err = process.communicate(b"1\r0\r0\r2.5\rq", timeout=60)
    check(process.returncode == 0,
          f"answers on a pipe: exit status 0 (got {process.returncode}, {err!r})")
    check(out == b"", f"nothing on standard output when the run ends normally ({out!r})")

    # The same answers given on the command line; the pipe then holds only the key.
    process = subprocess.Popen([PROGRAM, "--answers=1,0,0,2.5"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    out, err = process.communicate(b"q", timeout=60)
    check(process.returncode == 0,
          f"answers as an option: exit status 0 (got {process.returncode}, {err!r})")


def error_to_a_file(env):
    with tempfile.TemporaryFile() as out:
        process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=out,
                                   stderr=subprocess.PIPE, env=env)
        _, err = process.communicate(b"1\r0\r", timeout=60)
        out.seek(0)
        text = out.read()
    check(process.returncode == 62, f"input ended early: exit status 62 (got {process.returncode})")
    check(text.startswith(b"\r\nInput past end of file in module QUOMBEL  at address 0001:") and
          text.endswith(b"\r\n"), f"input ended early: the error line in the file ({text!r})")


def main():
    server, display = start_x_server()
    os.environ["DISPLAY"] = display  # for xdotool and import too
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    try:
        typed_into_the_window(env)
        typed_in_the_terminal(env)
        ended_from_outside(env)
        answers_on_a_pipe(env)
        error_to_a_file(env)
        hang_up_ignored(env)
        display_lost(env)
    finally:
        server.terminate()
        server.wait()
    if failures:
        sys.exit(f"{len(failures)} end-to-end check(s) failed")


main()
