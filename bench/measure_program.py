#!/usr/bin/env python3
"""The whole program's footprint in a private X server (Xvfb), answers typed
in its terminal.

    bench/measure_program.py PROGRAM [--runs N] [--seconds S] [--bench QUOMBEL_BENCH]

Prints one line per figure:
- cpu: CPU of all its threads over S seconds (10) of drawing at speed 1000,
  drug 0, in per cent of one core, to the nanosecond (see thread_cpu);
- first_prompt: exec to the first prompt on the screen, median and spread of
  N runs (10);
- peak_rss: the highest resident memory of the drawing run (VmHWM);
- threads: the most threads seen during the drawing run;
- with --bench, the benchmarks that show frames in a real window
  (BM_ShowFrame_*), run in the same X server.

The first prompt is timed from the outside, by reading the screen back: the
program is started in a terminal of its own, so it shows the title and the
first prompt and waits; the screen is then polled with
XGetImage until the band that holds that text equals, pixel for pixel, what
a settled run showed there. That is what a user sees, counting the X server's
part, and it needs no marker in the program. A poll of the band takes well
under a millisecond, which is the timing's resolution. bench/run times it on
Wayland too, reading a headless compositor's output with grim (WaylandScreen).
"""

import argparse
import ctypes
import ctypes.util
import os
import pty
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import harness_path  # noqa: F401
# The private X server is started as the end-to-end tests start theirs.
from harness.processes import state_and_cpu
from harness.terminal import drain
from harness.x_session import start_x_server

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads rectangles of the root window back from the X server."""

    pixel_bytes = 4

    def __init__(self, display_name):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(display_name.encode())
        if not self.display:
            sys.exit("cannot open the X display")
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self, x, y, width, height):
        """The rectangle's pixels, 4 bytes each, row after row."""
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height,
                                   0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return b""
        im = image.contents
        rows = [ctypes.string_at(im.data + row * im.bytes_per_line, width * 4)
                for row in range(height)]
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        return b"".join(rows)


class WaylandScreen:
    """Reads rectangles of a headless compositor's output back with grim. A
    shot takes about one of the compositor's frames (some 17 ms), which is
    the timing's resolution there."""

    pixel_bytes = 3

    def __init__(self, compositor):
        self.compositor = compositor

    def grab(self, x, y, width, height):
        """The rectangle's pixels, 3 bytes each, row after row."""
        whole_width, _, pixels = self.compositor.screenshot()
        return b"".join(pixels[((y + row) * whole_width + x) * 3:
                               ((y + row) * whole_width + x + width) * 3]
                        for row in range(height))


def lit_band(pixels, width, height, pixel_bytes):
    """The rows and columns that hold anything but black: (x, y, w, h)."""
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        row = pixels[y * width * pixel_bytes:(y + 1) * width * pixel_bytes]
        if row.count(0) == len(row):
            continue
        top = min(top, y)
        bottom = y
        for x in range(width):
            if row[x * pixel_bytes:x * pixel_bytes + 3] != b"\0\0\0":
                left = min(left, x)
                right = max(right, x)
    if bottom < 0:
        return None
    return left, top, right - left + 1, bottom - top + 1


class Run:
    """The program in a terminal of its own, as a user starts it; the answers
    are written into that terminal. (With answers on a pipe the drawing would
    wait for standard input at its first quiet pass.)"""

    def __init__(self, program, env):
        """program: its path, or a command that runs it (the Windows one under Wine)."""
        self.terminal, slave = pty.openpty()
        command = program if isinstance(program, list) else [program]
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave,
                                        env=env, start_new_session=True)
        os.close(slave)
        self.pid = self.process.pid

    def type(self, text):
        os.write(self.terminal, text)

    def drain(self):
        drain(self.terminal)

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
        deadline = time.monotonic() + 10
        while self.alive() and time.monotonic() < deadline:
            self.drain()
            time.sleep(0.01)
        if self.alive():
            self.process.kill()
        self.process.wait()
        os.close(self.terminal)


def first_prompt_times(program, env, screen, runs):
    # A settled run shows where the first prompt is and what it looks like.
    run = Run(program, env)
    time.sleep(2)
    whole = screen.grab(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
    run.stop()
    band = lit_band(whole, SCREEN_WIDTH, SCREEN_HEIGHT, screen.pixel_bytes)
    if band is None:
        sys.exit("the program showed nothing")
    want = screen_band(whole, band, screen.pixel_bytes)
    times = []
    for _ in range(runs):
        time.sleep(0.3)  # the last run's window is gone
        begun = time.monotonic()
        run = Run(program, env)
        seen = None
        while time.monotonic() - begun < 10:
            if screen.grab(*band) == want:
                seen = time.monotonic() - begun
                break
        run.stop()
        if seen is None:
            sys.exit("the first prompt did not appear within 10 s")
        times.append(seen * 1000)
    return times


def screen_band(whole, band, pixel_bytes):
    x, y, width, height = band
    return b"".join(whole[((y + row) * SCREEN_WIDTH + x) * pixel_bytes:
                          ((y + row) * SCREEN_WIDTH + x + width) * pixel_bytes]
                    for row in range(height))


class CpuReadings:
    """The CPU time processes have spent, all their threads, in seconds, from
    /proc/PID/stat. A process that has ended is read whole until it is
    reaped (the program, a child of this one, is not reaped before its last
    reading); one reaped since it was last read (a wineserver, say, which
    is not) keeps its last reading, so its figure stands as of then."""

    def __init__(self):
        self.last = {}

    def total(self, pids):
        """These processes read anew, and the sum over every process read so far."""
        for pid in pids:
            try:
                self.last[pid] = state_and_cpu(pid)[1] / os.sysconf("SC_CLK_TCK")
            except (FileNotFoundError, ProcessLookupError):
                pass  # reaped: its last reading stands
        return sum(self.last.values())


def thread_cpu(pid):
    """The CPU time the process's threads alive now have spent, in seconds, to
    the nanosecond (each thread's /proc/PID/task/TID/schedstat), where
    /proc/PID/stat counts in clock ticks of 10 ms, a tenth of a per cent of a
    core over ten seconds; a thread that has ended is not counted."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # ended meanwhile
    return total / 1e9


def status_field(pid, name):
    """A number of /proc/PID/status; 0 where it has none (an ended process has
    no memory) or is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def recorded_drawing_run(program, env, seconds):
    """CPU share while drawing at speed 1000 with --record, into a file removed after."""
    folder = tempfile.mkdtemp(prefix="quombel-bench-")
    try:
        return drawing_run([program, f"--record={os.path.join(folder, 'run.gif')}"], env,
                           seconds)[0]
    finally:
        shutil.rmtree(folder)


def drawing_run(program, env, seconds):
    """CPU share, peak resident kB and most threads while drawing at speed 1000.
    program: its path, or a command that runs it."""
    run = Run(program, env)
    time.sleep(0.5)
    run.type(b"1\r0\r1000\r0\r")  # random number 1, colorblind 0, speed 1000, drug 0
    time.sleep(1)
    threads = status_field(run.pid, "Threads")
    readings = CpuReadings()
    begun_cpu = readings.total([run.pid])
    begun_threads = thread_cpu(run.pid)
    begun = time.monotonic()
    while time.monotonic() - begun < seconds:
        time.sleep(0.25)
        run.drain()
        threads = max(threads, status_field(run.pid, "Threads"))
    cpu = readings.total([run.pid]) - begun_cpu
    precise = thread_cpu(run.pid) - begun_threads
    elapsed = time.monotonic() - begun
    # To the nanosecond, unless a thread that ended meanwhile took its time
    # with it (more than the two readings' ticks could hide): the ticks then.
    if precise >= cpu - 2 / os.sysconf("SC_CLK_TCK"):
        cpu = precise
    peak = status_field(run.pid, "VmHWM")
    alive = run.alive()
    run.stop()
    if not alive:
        sys.exit("the program ended during the drawing run")
    return 100 * cpu / elapsed, peak, threads


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--bench", help="the benchmark program, to show frames in this X server")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    server, display = start_x_server(f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", black_root=True)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    try:
        screen = Screen(display)
        cpu, peak, threads = drawing_run(program, env, args.seconds)
        times = first_prompt_times(program, env, screen, args.runs)
        if args.bench:
            subprocess.run([os.path.abspath(args.bench), "--benchmark_filter=ShowFrame"],
                           env=env, check=True)
    finally:
        server.terminate()
        server.wait()
    print(f"cpu {cpu:.2f} % of a core over {args.seconds:g} s at speed 1000, drug 0")
    print(f"first_prompt {statistics.median(times):.1f} ms median of {len(times)} "
          f"(min {min(times):.1f}, max {max(times):.1f})")
    print(f"peak_rss {peak / 1024:.1f} MB")
    print(f"threads {threads}")


if __name__ == "__main__":
    main()
