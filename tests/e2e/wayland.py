"""The real program on native Wayland, in a private headless compositor (sway,
see tests/harness/wayland.py), with no X display, so that SDL finds only Wayland.

1. Typed into the window with wtype: text, keypad digits and keypad Enter for
   the answers, each shown as the in-memory backend shows it; then Up, an
   extended key, ends the drawing; the closing screen shows what the in-memory
   backend draws there; a last key ends the run with status 0 and the terminal
   given back blank. The same again on an output at scale 2, where the picture
   is drawn in the output's own pixels, whole, at 1.
2. Alt+Enter in a floating window: the whole output, the picture at the
   largest whole scale centred in it, no key for the drawing; again: the
   window back at its own size, still drawing; at scale 1 and on an output at
   scale 2. The compositor's close: status 0.
3. The compositor killed while the drawing goes on (the answers typed in the
   terminal) and while "Hit any key" waits after a break: the terminal is given
   back, the break's line stays, one line names the Wayland display, status 57.
4. A dead key: dead acute then e shows what é typed at once shows, not e. A
   held key repeats at the compositor's rate (set apart from the program's
   own and sway's defaults): a 1 held for a second types as many as that rate
   gives.
5. No GL: the window opens where libEGL and libGL are broken, and maps
   nothing of EGL, GL or LLVM.
6. The screen-saver options, which need an X display, are refused before a
   window opens: one line, status 5. A Wayland display that cannot be reached
   is named.

Usage: wayland.py PROGRAM MEMORY_PICTURE
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from harness.checks import check, finish, require
from harness.memory_picture import expected_picture
from harness.picture import colours_of, lit_box
from harness.picture_compare import compare, differing
from harness.polling import settled_shot, wait_for
from harness.processes import wait_exit
from harness.terminal import CLEAR, TerminalRun
from harness.wayland import TOOLS, Compositor

PROGRAM = os.path.abspath(sys.argv[1])
MEMORY_PICTURE = os.path.abspath(sys.argv[2])
CLOSING_LINES = 13  # the closing screen's fixed lines, above its count of commands


class WaylandRun(TerminalRun):
    """The program in a terminal of its own, its window found on the output."""

    def __init__(self, compositor, label, args=()):
        self.compositor = compositor
        super().__init__(PROGRAM, compositor.env(), label, args=args)
        if self.window is None:  # nothing to drive: the run is left no further
            self.process.kill()
            self.finish()

    def find_window(self, env):
        return self.process.pid if self.compositor.wait_for_view(self.process) else None


def settled_output(compositor, process):
    """The output, as (pixels, width, height), once the program waits and it
    has stopped changing; empty when it does not settle."""
    return settled_shot(process, compositor.grab) or (b"", 0, 0)


def typed_into_the_window(folder, output_scale):
    compositor = Compositor(1024, 768, scale=output_scale)
    name = "typed" if output_scale == 1 else f"typed at output scale {output_scale}"
    try:
        run = WaylandRun(compositor, name)
        if run.window is None:
            return
        # The lines answered so far as the in-memory backend shows them after
        # the same bytes (the dialogue does not depend on the time of day);
        # the next prompt's line, with the cursor typing shows, is left out.
        answers = b"3\r0\r0\r0\rq"
        for count, keys in [(2, ["-k", "KP_3", "-k", "KP_Enter"]), (4, ["0", "-k", "Return"]),
                            (6, ["-k", "KP_0", "-k", "Return"])]:
            compositor.type(*keys)
            compare(settled_output(compositor, run.process),
                    expected_picture(MEMORY_PICTURE, "10:00:00", count, answers, folder),
                    f"{name}: the dialogue after {' '.join(keys)}", rows=16 * (1 + count // 2))
        compositor.type("0", "-k", "Return")
        time.sleep(0.5)
        colours = wait_for(lambda: colours_of(compositor.screenshot()[2], every=31), 15, step=0.5,
                           until=lambda colours: len(colours) >= 8)
        check(run.running() and len(colours) >= 8,
              f"{name}: the answers start the drawing ({len(colours)} colours)")
        compositor.type("-k", "Up")
        time.sleep(1)
        check(run.running(), f"{name}: the closing screen waits for a last key")
        closing = expected_picture(MEMORY_PICTURE, "10:00:00", 9, answers, folder)
        compare(settled_output(compositor, run.process), closing, f"{name}: the closing screen",
                rows=16 * CLOSING_LINES)
        compositor.type("x")
        run.check_given_back(name, 0)
    finally:
        compositor.stop()


# (label, output's size in device pixels, its scale, the window's own logical
# size, the whole output's, and the picture's box there in device pixels):
# at scale 1 twice the picture fits 1280 x 1024 (1280 x 960, 32 rows of black
# above); at scale 2 the own window is the picture at 3, 960 x 720 logical,
# and on the whole output the picture stays at 3, centred in 2048 x 1536.
FULL_SCREEN_CASES = [
    ("Alt+Enter", (1280, 1024), 1, (640, 480), (1280, 1024), (0, 32, 1280, 992)),
    ("Alt+Enter at scale 2", (2048, 1536), 2, (960, 720), (1024, 768), (64, 48, 1984, 1488)),
]


def full_screen_and_close(label, output, scale, own, whole, picture):
    compositor = Compositor(*output, scale=scale,
                            extra='for_window [app_id="quombel"] floating enable')
    try:
        run = WaylandRun(compositor, label, args=["-a", "1,0,0,0"])
        if run.window is None:
            return
        view = lambda: compositor.view_of(run.process.pid) or {}
        place = lambda: (view().get("fullscreen_mode"), view().get("rect", {}).get("width"),
                         view().get("rect", {}).get("height"))
        check(wait_for(lambda: place() == (0, *own), 10),
              f"{label}: a window of its own size to begin with ({place()})")
        compositor.type("-M", "alt", "-k", "Return", "-m", "alt")
        check(wait_for(lambda: place() == (1, *whole), 10),
              f"{label}: the whole output ({place()})")
        time.sleep(0.5)
        # The drawing's lines reach the picture's edges: the lit box is the picture's.
        left, top, right, bottom = picture
        spans = lambda box: box and box[0] <= left + 2 * scale and box[2] >= right - 2 * scale
        box = wait_for(lambda: lit_box(compositor.screenshot()), 15, step=0.5, until=spans)
        check(spans(box) and box[0] >= left and top <= box[1] <= top + 2 * scale and
              box[2] <= right and top + 0.9 * (bottom - top) <= box[3] <= bottom,
              f"{label}: the picture within {picture}, centred ({box})")
        compositor.type("-M", "alt", "-k", "Return", "-m", "alt")
        check(wait_for(lambda: place() == (0, *own), 10),
              f"{label} again: the window at its own size ({place()})")
        time.sleep(1)
        check(run.running(), f"{label}: not a key for the drawing, which goes on")
        compositor.swaymsg(f"[pid={run.process.pid}]", "kill")
        run.check_given_back(f"{label}: the close", 0)
    finally:
        compositor.stop()


def compositor_killed():
    # (label, what is typed in the terminal, the line the terminal keeps before the last)
    cases = [("drawing", b"1\r0\r0\r0\r", None), ("after a break", b"12\x03", b"*Break*")]
    for label, typed, kept in cases:
        compositor = Compositor(1024, 768)
        try:
            run = WaylandRun(compositor, f"compositor killed, {label}")
            if run.window is None:
                continue
            run.type(typed)
            time.sleep(1)
            raw_while_running = run.raw() and run.running()
            compositor.kill()
            status = wait_exit(run.process, 20)
            given_back = not run.raw()
            _, terminal = run.finish()
            check(raw_while_running and given_back,
                  f"compositor killed, {label}: the terminal is given back")
            check(status == 57, f"compositor killed, {label}: exit status 57 (got {status})")
            line = f'the connection to the Wayland display "{compositor.socket}" was lost'.encode()
            lines = terminal.replace(CLEAR, b"").rstrip(b"\r\n").split(b"\n")
            want = [kept, line] if kept else [line]
            check([part.rstrip(b"\r") for part in lines] == want,
                  f"compositor killed, {label}: the lines {want} ({terminal[-200:]!r})")
        finally:
            compositor.stop()


# The compositor's rate, not the program's own: a first repeat after 300 ms,
# then ten a second, where sway's and the program's defaults are 600 ms and 25.
REPEAT = "input type:keyboard repeat_delay 300\ninput type:keyboard repeat_rate 10"


def key_repeat(folder):
    """A 1 held for a second types the key and its repeats: 1 + 1 + 7 at the
    compositor's rate (the last one may fall either side of the release)."""
    compositor = Compositor(1024, 768, extra=REPEAT)
    try:
        run = WaylandRun(compositor, "key repeat")
        if run.window is None:
            return
        compositor.type("-P", "1", "-s", "1000", "-p", "1", "-k", "Return")
        shot = settled_output(compositor, run.process)
        # The first answer as the in-memory backend shows it after so many 1s.
        shown = {count: expected_picture(MEMORY_PICTURE, "10:00:00", count + 1,
                                         b"1" * count + b"\r0\r0\r0\rq", folder)
                 for count in range(1, 16)}
        typed = [count for count, picture in shown.items()
                 if differing(shot, picture, rows=32) == (0, None)]
        check(typed and 8 <= typed[0] <= 10,
              f"key repeat: a 1 held for a second at 10 a second after 300 ms types "
              f"8 to 10 of them ({typed})")
        run.process.kill()
        run.finish()
    finally:
        compositor.stop()


def dead_key():
    shown = {}
    for label, keys in [("dead acute, e", ["-k", "dead_acute", "e"]), ("é", ["é"]), ("e", ["e"])]:
        compositor = Compositor(1024, 768)
        try:
            run = WaylandRun(compositor, f"dead key: {label}")
            if run.window is None:
                return
            compositor.type(*keys)
            shown[label] = settled_output(compositor, run.process)[0]
            run.process.kill()
            run.finish()
        finally:
            compositor.stop()
    check(shown["dead acute, e"] and shown["dead acute, e"] == shown["é"] != shown["e"],
          "dead key: dead acute then e types é")


def without_gl():
    compositor = Compositor(1024, 768)
    process = None
    try:
        with tempfile.TemporaryDirectory() as broken:
            for name in ("libEGL.so.1", "libGL.so.1", "libOpenGL.so.0", "libGLX.so.0"):
                with open(os.path.join(broken, name), "w") as file:
                    file.write("not a library\n")
            env = dict(compositor.env(), LD_LIBRARY_PATH=broken)
            process = subprocess.Popen([PROGRAM, "-a", "1,0,0,0"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       env=env)
            shown = compositor.wait_for_view(process)
            time.sleep(0.5)
            maps = ""
            if process.poll() is None:
                with open(f"/proc/{process.pid}/maps") as file:
                    maps = file.read()
            gl = sorted({line.split()[-1] for line in maps.splitlines()
                         if re.search(r"/lib(EGL|GL|OpenGL|GLX|LLVM)[-._]", line)})
            check(shown and process.poll() is None,
                  "no GL: the window opens and draws where libEGL and libGL are broken")
            check(bool(maps) and gl == [], f"no GL: nothing of EGL, GL or LLVM mapped ({gl})")
    finally:
        if process is not None:
            process.kill()
            process.wait()
        compositor.stop()


def refusals():
    compositor = Compositor(1024, 768)
    try:
        for option in ["--root", "--window-id=0x200001"]:
            process = subprocess.run([PROGRAM, option, "-a", "1,0,0,0"],
                                     stdin=subprocess.DEVNULL, capture_output=True,
                                     env=compositor.env(), timeout=30)
            lines = process.stderr.decode(errors="replace").splitlines()
            check(process.returncode == 5, f"{option}: status 5 (got {process.returncode})")
            check(len(lines) == 1 and "X display" in lines[0] and compositor.socket in lines[0],
                  f"{option}: one line says it needs an X display ({lines})")
        check(compositor.views() == [], "saver options: no window opened")
    finally:
        compositor.stop()

    env = dict(os.environ, SDL_VIDEODRIVER="wayland", WAYLAND_DISPLAY="nowhere",
               SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    with tempfile.TemporaryDirectory() as runtime:
        env["XDG_RUNTIME_DIR"] = runtime
        process = subprocess.run([PROGRAM, "-a", "1,0,0,0"], stdin=subprocess.DEVNULL,
                                 capture_output=True, env=env, timeout=30)
    err = process.stderr.decode(errors="replace")
    check(process.returncode == 5 and 'Wayland display "nowhere"' in err,
          f"unreachable: status 5, the Wayland display named (got {process.returncode}, {err!r})")


def main():
    require(*TOOLS)
    with tempfile.TemporaryDirectory() as folder:
        for output_scale in (1, 2):
            typed_into_the_window(folder, output_scale)
        key_repeat(folder)
    for case in FULL_SCREEN_CASES:
        full_screen_and_close(*case)
    compositor_killed()
    dead_key()
    without_gl()
    refusals()
    finish()


main()
