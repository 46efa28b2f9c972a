"""The Windows screen saver under Wine, as Windows starts it:

- /s fills the whole screen, draws with its own answers, lets the first tiny
  pointer move pass and ends with status 0 on a key, or on a click;
- /c shows the settings dialog, whose answers, typed and taken with Enter,
  land in the registry (HKEY_CURRENT_USER\\Software\\quombel), and /s then
  draws with them (colorblind 15: white on black only); an answer out of its
  range is refused in a box and typed again in its own field;
- stored answers /s cannot use (not a number, out of range) count as unset:
  it draws with its own answers instead of waiting at the dialogue;
- on two monitors /s has a window on each, filling it, with the same
  picture at each monitor's own largest whole scale, centred on black,
  pixel for pixel, and a click on the second ends it;
- /p draws into another program's window and ends when that window goes
  (tests/windows/preview_host.exe plays the Settings dialog's part; under
  Wine such a window shows no pixels, so only the process is checked);
- nothing of any run is left running.

    screen_saver.py BUILD_FOLDER      (with quombel.scr and preview_host.exe)
"""

import os
import sys
import time

from harness.checks import check, finish
from harness.picture import HEIGHT, PALETTE_COLOURS, WIDTH, colours_of, picture_place
from harness.polling import wait_for
from harness.processes import wait_exit
from harness.wine import WineSession, find_named, geometry, require_wine
from harness.x_session import grab, screenshot, xdotool

SCREEN = (1024, 768)
WHITE_ON_BLACK = {(0, 0, 0), (255, 255, 255)}
STORED = ["0.02", "15", "2000", "0"]


def screen_colours(env):
    """The colours on the whole screen once the drawing has had a moment."""
    time.sleep(2.5)
    os.environ["DISPLAY"] = env["DISPLAY"]
    return colours_of(screenshot("root")[2], every=7)


def saver_run(wine, scr, label, colours_ok, end_with):
    # The pointer rests where it is when the saver starts, as it would.
    xdotool("mousemove", "300", "300", env=wine.env)
    process = wine.start(scr, "/s")
    window = find_named("quombel", wine.env)
    check(window is not None, f"{label}: the saver's window appears")
    if window is None:
        process.kill()
        return
    check(geometry(window, wine.env) == (0, 0, *SCREEN), f"{label}: it covers the whole screen")
    colours = screen_colours(wine.env)
    check(colours <= PALETTE_COLOURS and colours_ok(colours),
          f"{label}: it draws with its answers ({len(colours)} colours)")
    xdotool("mousemove_relative", "2", "1", env=wine.env)
    time.sleep(0.5)
    check(process.poll() is None, f"{label}: a tiny pointer move leaves it running")
    if end_with == "key":
        xdotool("key", "--window", window, "space", env=wine.env)
    else:
        xdotool("click", "1", env=wine.env)
    status = wait_exit(process, 10)
    check(status == 0, f"{label}: a {end_with} ends it with status 0 (got {status})")


def stored_values(wine):
    query = wine.run("reg", "query", "HKCU\\Software\\quombel")
    values = {}
    for line in query.stdout.decode(errors="replace").splitlines():
        parts = line.strip().split("REG_SZ")
        if len(parts) == 2:
            values[parts[0].strip()] = parts[1].strip()
    return values


def open_settings(wine, scr, label, *words):
    """The settings dialog's process once the dialog is shown; None when it is not."""
    process = wine.start(scr, *words)
    dialog = find_named("quombel settings", wine.env)
    given = " ".join(words) or "a .scr given nothing"
    check(dialog is not None, f"{label}: the dialog appears for {given}")
    if dialog is None:
        process.kill()
        return None
    time.sleep(0.5)
    return process


def settings_run(wine, scr):
    process = open_settings(wine, scr, "settings")  # a .scr with no word: the settings
    if process is None:
        return
    for i, answer in enumerate(STORED):
        xdotool("type", "--delay", "40", answer, env=wine.env)
        xdotool("key", "Tab" if i < 3 else "Return", env=wine.env)
    status = wait_exit(process, 10)
    check(status == 0, f"settings: Enter takes the answers and ends, status 0 (got {status})")
    values = stored_values(wine)
    check(values == dict(zip(["Random number", "Colorblind", "Speed", "Drug"], STORED)),
          f"settings: the registry holds the answers ({values})")


MONITORS = ("1280x960", "800x600")


def picture_of(shot, width, height):
    """The 640 x 480 picture in a window's pixels, or why it is not there: at
    the largest whole scale, each picture pixel a square of one colour,
    centred, and black around it."""
    left, top, scale = picture_place(width, height)
    row_bytes = width * 3
    rows = []
    for y in range(HEIGHT):
        start = (top + y * scale) * row_bytes + left * 3
        pixels = [shot[start + x * scale * 3:start + x * scale * 3 + 3] for x in range(WIDTH)]
        wide = b"".join(pixel * scale for pixel in pixels)
        for line in range(scale):
            at = (top + y * scale + line) * row_bytes + left * 3
            if shot[at:at + len(wide)] != wide:
                return None, f"row {y} is not made of {scale} x {scale} squares"
        rows.append(b"".join(pixels))
    black = bytes(3)
    for y in range(height):
        line = shot[y * row_bytes:(y + 1) * row_bytes]
        inside = top <= y < top + HEIGHT * scale
        outside = line[:left * 3] + line[(left + WIDTH * scale) * 3:] if inside else line
        if outside != black * (len(outside) // 3):
            return None, f"the border is not black in row {y}"
    return b"".join(rows), ""


def monitors_run(scr):
    with WineSession(monitors=MONITORS) as wine:
        # A dumb drawing, so that the picture stays while both are read.
        store(wine, {"Random number": "0.02", "Colorblind": "0", "Speed": "10000",
                     "Drug": "50"})
        xdotool("mousemove", "300", "300", env=wine.env)
        process = wine.start(scr, "/s")
        windows = wait_for(lambda: named_all("quombel", wine.env, len(MONITORS)), 30)
        check(windows is not None, f"two monitors: a window on each ({windows})")
        if windows is None:
            process.kill()
            return
        places = sorted(geometry(window, wine.env) for window in windows)
        expected = [(sum(int(s.split("x")[0]) for s in MONITORS[:i]), 0,
                     *map(int, size.split("x"))) for i, size in enumerate(MONITORS)]
        check(places == expected, f"two monitors: each window fills its monitor ({places})")
        time.sleep(2.5)
        pictures = []
        for _ in range(5):
            pictures = [picture_of(*grab(window, wine.env)) for window in windows]
            if all(p is not None for p, _ in pictures) and pictures[0][0] == pictures[1][0]:
                break
            time.sleep(0.5)
        for window, (picture, why) in zip(windows, pictures):
            check(picture is not None, f"two monitors: window {window} shows the picture {why}")
        check(all(p is not None for p, _ in pictures) and pictures[0][0] == pictures[1][0] and
              len(colours_of(pictures[0][0])) > 1,
              "two monitors: both show the same picture, pixel for pixel at their own scale")
        xdotool("mousemove", str(expected[1][0] + 300), "300", env=wine.env)
        time.sleep(0.5)
        xdotool("click", "1", env=wine.env)
        status = wait_exit(process, 10)
        check(status == 0, f"two monitors: a click on the second ends it, status 0 (got {status})")
    check(wine.left == [], f"two monitors: nothing is left running ({wine.left})")


def named_all(name, env, count):
    found = xdotool("search", "--onlyvisible", "--name", f"^{name}$", env=env).stdout.split()
    return found if len(found) == count else None


def store(wine, values):
    for name, value in values.items():
        wine.run("reg", "add", "HKCU\\Software\\quombel", "/v", name, "/t", "REG_SZ", "/d",
                 value, "/f")


def refused_answer_run(wine, scr):
    """An answer out of its range: the reason in a box, then the keyboard back
    in that answer's field, whose new answer is the one kept."""
    process = open_settings(wine, scr, "refusal", "/c")
    if process is None:
        return
    xdotool("key", "Tab", env=wine.env)  # to the colorblind value, selected whole
    xdotool("type", "--delay", "40", "99999", env=wine.env)
    xdotool("key", "Return", env=wine.env)
    box = find_named("quombel", wine.env, timeout=10)
    check(box is not None and process.poll() is None,
          "refusal: colorblind 99999 is refused in a box, the dialog kept")
    xdotool("key", "Return", env=wine.env)  # the box's OK
    time.sleep(0.5)
    xdotool("type", "--delay", "40", "7", env=wine.env)
    xdotool("key", "Return", env=wine.env)
    status = wait_exit(process, 10)
    check(status == 0, f"refusal: the answer typed again is taken, status 0 (got {status})")
    check(stored_values(wine).get("Colorblind") == "7",
          f"refusal: the field refused had the keyboard ({stored_values(wine)})")


def preview_run(wine, build):
    done = wine.run(os.path.join(build, "preview_host.exe"), os.path.join(build, "quombel.scr"),
                    "3000", timeout=60)
    for line in done.stdout.decode(errors="replace").splitlines():
        if line.startswith(("ok", "FAIL")):
            check(line.startswith("ok"), "preview: " + line[4:].strip())
    check(done.returncode == 0, f"preview: every check of the host held ({done.returncode})")


def main():
    require_wine("xdotool", "import", "Xephyr")
    build = os.path.abspath(sys.argv[1])
    scr = os.path.join(build, "quombel.scr")
    with WineSession(f"{SCREEN[0]}x{SCREEN[1]}x24") as wine:
        wine.run("reg", "delete", "HKCU\\Software\\quombel", "/f")
        saver_run(wine, scr, "/s with its own answers", lambda c: len(c) > 4, "key")
        settings_run(wine, scr)
        saver_run(wine, scr, "/s with the stored answers",
                  lambda c: c == WHITE_ON_BLACK, "click")
        refused_answer_run(wine, scr)
        store(wine, {"Random number": "x", "Colorblind": "99999", "Speed": "1E+20",
                     "Drug": "-3"})
        saver_run(wine, scr, "/s with stored answers it cannot use",
                  lambda c: len(c) > 4, "click")
        preview_run(wine, build)
    check(wine.left == [], f"nothing is left running ({wine.left})")
    monitors_run(scr)
    finish()


main()
