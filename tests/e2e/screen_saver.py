"""Screen-saver mode against a real X server.

1. --window-id into a window the test made: the picture at the largest whole
   scale that fits, centred, the rest painted black; it follows the window's
   size; standard input is left unread; SIGTERM ends it quietly.
2. An error stop there (an overflow from large answers) ends it at once with
   its line on standard error; a window that does not exist is refused.
3. The settings panel's controls (data/quombel.xml) at their lowest and at
   their highest compose command lines that draw without a stop.
4. The real xscreensaver, run as an ordinary user with the program in its
   list, as the settings panel composes it at its defaults: activated, the
   drawing fills the screen; deactivated, the program ends and nothing of it
   is left running.

Usage: screen_saver.py PROGRAM
"""

import fcntl
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as tree

from harness.checks import check, finish, require
from harness.picture import HEIGHT, WIDTH, lit_box, picture_area
from harness.polling import wait_for
from harness.processes import kill_if_running, wait_exit
from harness.x_session import screenshot, start_x_server
from harness.x_windows import TestWindow

PROGRAM = os.path.abspath(sys.argv[1])
BACKGROUND = (0x12, 0x34, 0x56)  # the test window's own colour, not one of the palette's


def shows_picture_at(shot, place, label):
    """The drawing lies in place, reaching its left, top and right edges (the
    title, the full-width sweeps), and nothing outside is painted but black."""
    width, height, data = shot
    x, y, w, h = place
    check(width > 0, f"{label}: a screenshot ({width}x{height})")
    if width == 0:
        return
    unpainted = sum(1 for i in range(0, len(data), 3) if tuple(data[i:i + 3]) == BACKGROUND)
    check(unpainted == 0, f"{label}: every pixel is painted ({unpainted} are not)")
    box = lit_box(shot)
    check(box is not None, f"{label}: something is drawn")
    if box is None:
        return
    left, top, right, bottom = box
    inside = left >= x and top >= y and right <= x + w and bottom <= y + h
    check(inside, f"{label}: the drawing {box} lies in the picture's place {place}")
    reaches = left - x <= 4 * w // WIDTH and top - y <= 4 * h // HEIGHT and right >= x + w - 8
    check(reaches, f"{label}: the drawing {box} spans the picture's place {place}")


def wait_for_drawing(window, timeout=30):
    """A screenshot of the window once a full-width sweep has crossed the
    picture in it, or the time is up."""
    def crossed(shot):
        x, _, w, _ = picture_area(*shot[:2])
        box = lit_box(shot) if shot[0] else None
        return box and box[0] <= x + 8 and box[2] >= x + w - 8

    time.sleep(0.5)
    return wait_for(lambda: screenshot(window), timeout, step=0.5, until=crossed)


def into_a_window_of_the_tests(env):
    window = TestWindow(800, 600)
    read_end, write_end = os.pipe()
    os.write(write_end, b"3\r0\r0\r0\r")
    process = subprocess.Popen([PROGRAM, f"--window-id=0x{window.id:x}"], stdin=read_end,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    os.close(read_end)
    try:
        shows_picture_at(wait_for_drawing(window.id), picture_area(800, 600),
                         "window-id 800x600")
        window.resize(1280, 1000)
        time.sleep(1.5)
        shows_picture_at(wait_for_drawing(window.id), picture_area(1280, 1000),
                         "window-id grown to 1280x1000")
        check(process.poll() is None, "window-id: draws until it is ended")
        process.send_signal(signal.SIGTERM)
        out, err = process.communicate(timeout=20)
    finally:
        if process.poll() is None:
            process.kill()
    check(process.returncode == 128 + signal.SIGTERM,
          f"window-id: SIGTERM ends it with 143 (got {process.returncode})")
    check(out == b"" and err == b"", f"window-id: it leaves quietly ({out!r}, {err!r})")
    os.set_blocking(write_end, False)
    with os.fdopen(write_end, "wb"):
        pass
    window.close()


def unread_input_is_left(env):
    """Standard input is a pipe with answers in it: the saver reads none."""
    window = TestWindow(640, 480)
    read_end, write_end = os.pipe()
    os.write(write_end, b"9\r9\r9\r9\r")
    process = subprocess.Popen([PROGRAM, "--window-id", str(window.id)], stdin=read_end,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    time.sleep(2)
    process.send_signal(signal.SIGTERM)
    wait_exit(process, 20)
    os.close(write_end)
    left = os.read(read_end, 64)
    os.close(read_end)
    check(left == b"9\r9\r9\r9\r", f"window-id: standard input is left unread ({left!r})")
    window.close()


def stops_and_refusals(env):
    window = TestWindow(640, 480)
    process = subprocess.run([PROGRAM, f"--window-id={window.id}", "--answers=1E+30,0,0,0"],
                             stdin=subprocess.DEVNULL, capture_output=True, env=env, timeout=30)
    check(process.returncode == 6,
          f"overflow: ends at once with status 6 (got {process.returncode})")
    lines = process.stderr.decode(errors="replace").splitlines()
    check(len(lines) == 1 and lines[0].startswith("Overflow in module QUOMBEL  at address "),
          f"overflow: one line on standard error ({lines})")
    window.close()

    process = subprocess.run([PROGRAM, "--window-id=0x3fffff0"], stdin=subprocess.DEVNULL,
                             capture_output=True, env=env, timeout=30)
    err = process.stderr.decode(errors="replace")
    check(process.returncode == 5, f"no such window: status 5 (got {process.returncode})")
    check("cannot draw into window 0x3fffff0: there is no such window" in err,
          f"no such window: says so on standard error ({err!r})")


SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                        "quombel.xml")


def composed_words(pick):
    """The words xscreensaver's settings panel adds to the program's name with
    each slider at pick(id, low, high, default): the command's, then each
    slider's that is not at its default (a value with a point in the file is a
    real number, written with up to four decimals)."""
    panel = tree.parse(SETTINGS).getroot()
    words = [word for command in panel.iter("command") for word in command.get("arg").split()]
    for number in panel.iter("number"):
        texts = [number.get(name) for name in ("low", "high", "default")]
        value = pick(number.get("id"), *(float(text) for text in texts))
        if value == float(texts[2]):
            continue
        real = any("." in text for text in texts)
        shown = f"{value:.4f}".rstrip("0").rstrip(".") if real else str(round(value))
        words += number.get("arg").replace("%", shown).split()
    return words


def at_default(name, low, high, default):
    return default


def settings_at_their_ends(env):
    """The largest shapes come with the highest values but a smart drug, which
    lets the circles fire."""
    picks = [("lowest", lambda name, low, high, default: low),
             ("highest", lambda name, low, high, default: high),
             ("largest shapes", lambda name, low, high, default: low if name == "drug" else high)]
    for label, pick in picks:
        window = TestWindow(640, 480)
        words = [word for word in composed_words(pick) if word != "--root"]
        process = subprocess.Popen([PROGRAM, *words, f"--window-id={window.id}"],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=env)
        time.sleep(2)
        drawing = process.poll() is None
        process.send_signal(signal.SIGTERM)
        _, err = process.communicate(timeout=20)
        check(drawing and process.returncode == 128 + signal.SIGTERM and err == b"",
              f"settings at their {label} ({' '.join(words)}): draws until it is ended "
              f"(status {process.returncode}, {err!r})")
        window.close()


def saver_user():
    """The ordinary user that runs xscreensaver, which starts no program as
    root: this one, or, when the test runs as root, a test user made for it."""
    if os.getuid() != 0:
        return pwd.getpwuid(os.getuid())
    name = "quombel-saver"
    try:
        return pwd.getpwnam(name)
    except KeyError:
        subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", name], check=True)
        return pwd.getpwnam(name)


def as_user(user, command, **kwargs):
    if os.getuid() == 0:
        command = ["runuser", "-u", user.pw_name, "--", *command]
    return subprocess.Popen(command, **kwargs)


def program_processes(user, started):
    found = subprocess.run(["pgrep", "-u", str(user.pw_uid), "-f", "-x", started],
                           capture_output=True, text=True)
    return found.stdout.split()


def the_real_xscreensaver(env, display, program):
    # The saver's settings live in one user's home, so two runs on one machine
    # (two checkouts' suites, say) would start each other's program: one at a time.
    with open(os.path.join(tempfile.gettempdir(), "quombel-saver.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        saver_run(env, display, program)


def saver_run(env, display, program):
    user = saver_user()
    # The panel at its defaults, as a user who only picked the program has it.
    started = " ".join([program, *composed_words(at_default)])
    settings = os.path.join(user.pw_dir, ".xscreensaver")
    with open(settings, "w") as out:
        out.write("mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
                  "fade: False\nunfade: False\ndpmsEnabled: False\n"
                  f"programs: \"quombel\" {started} \\n\n")
    os.chown(settings, user.pw_uid, user.pw_gid)
    user_env = {"DISPLAY": display, "HOME": user.pw_dir, "USER": user.pw_name,
                "LOGNAME": user.pw_name, "PATH": env["PATH"], "SDL_AUDIODRIVER": "dummy"}
    saver = as_user(user, ["xscreensaver", "-no-splash"], env=user_env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def command(word):
        """xscreensaver-command with the word, as the saver's user; its status."""
        return as_user(user, ["xscreensaver-command", word], env=user_env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait(timeout=20)

    try:
        wait_for(lambda: command("-time") == 0, 20, step=0.5)
        command("-activate")
        wait_for(lambda: program_processes(user, started), 20, step=0.3)
        check(program_processes(user, started) != [], "xscreensaver: starts the program")
        shot = wait_for_drawing("root")
        shows_picture_at(shot, picture_area(shot[0], shot[1]), "xscreensaver")
        box = lit_box(shot) if shot[0] else None
        check(box is not None and box[2] - box[0] >= shot[0] - 8,
              f"xscreensaver: the drawing fills the screen's width ({box})")
        command("-deactivate")
        wait_for(lambda: not program_processes(user, started), 20, step=0.3)
        check(program_processes(user, started) == [],
              "xscreensaver: deactivated, the program has ended")
        command("-exit")
        check(wait_exit(saver, 20) is not None, "xscreensaver: ends when asked")
    finally:
        kill_if_running(saver)

    def still_running():
        left = subprocess.run(["ps", "-o", "pid=,args=", "-u", str(user.pw_uid)],
                              capture_output=True, text=True).stdout.splitlines()
        if user.pw_uid == os.getuid():  # not a user of its own: only what the test started
            left = [line for line in left if "xscreensaver" in line or program in line]
        return left

    left = wait_for(still_running, 10, step=0.3, until=lambda left: not left)
    check(left == [], f"nothing is left running ({left})")


def main():
    require("Xvfb", "import", "xscreensaver", "xscreensaver-command", "pgrep")
    if os.getuid() == 0:
        require("useradd", "runuser")
    server, display = start_x_server()
    os.environ["DISPLAY"] = display
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("XSCREENSAVER_WINDOW", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    try:
        into_a_window_of_the_tests(env)
        unread_input_is_left(env)
        stops_and_refusals(env)
        settings_at_their_ends(env)
        # A copy that the saver's user can run wherever the build is (a home of
        # root's own, say).
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o755)
            program = os.path.join(folder, "quombel")
            shutil.copy(PROGRAM, program)
            the_real_xscreensaver(env, display, program)
    finally:
        server.terminate()
        server.wait()
    finish()


main()
