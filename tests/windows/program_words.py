"""The Windows program's words under Wine, as a Windows user meets them:

- --help lists the screen saver's /s, /p and /c and says that X's options
  are refused and XSCREENSAVER_WINDOW ignored, not X's options themselves;
- a long option given a value it does not take, and --root, are refused
  with status 2 and the Linux program's lines;
- an XSCREENSAVER_WINDOW inherited from an X session leaves the program
  its own window;
- a standard input that is a device other than the console (/dev/null,
  as NUL) is read as a file: its end ends the dialogue as on Linux
  ("Input past end of file", status 62), with nothing left running.

    program_words.py QUOMBEL.EXE"""

import os
import subprocess
import sys

from harness.checks import check, finish
from harness.processes import kill_if_running, wait_exit
from harness.wine import WINE_RUNNER, WineSession, find_named, require_wine
from harness.x_windows import ask_window_to_close

HINT = "Try 'quombel --help' for more information.\n"


def words(wine, program):
    done = wine.run(program, "--help")
    help_text = done.stdout.decode(errors="replace")
    check(done.returncode == 0 and all(word in help_text for word in (
        "  /s ", "  /p HWND ", "  /c, /c:HWND ", "XSCREENSAVER_WINDOW is ignored")),
        f"--help lists /s, /p and /c (status {done.returncode})")
    check("--window-id=ID" not in help_text and "--record=FILE" in help_text,
          "--help offers --record, not X's options")
    for args, line in ((["--fullscreen=yes"], "quombel: option '--fullscreen' takes no value\n"),
                       (["--speed"], "quombel: option '--speed' needs a value\n"),
                       (["--root"], "quombel: --root and --window-id are for X; on Windows "
                                    "the screen saver runs with /s\n")):
        done = wine.run(program, *args)
        err = done.stderr.decode(errors="replace")
        expected = line + (HINT if "option" in line else "")
        check(done.returncode == 2 and err == expected,
              f"{' '.join(args)}: status 2 and {expected!r} (got {done.returncode}, {err!r})")


def inherited_saver_window(wine, program):
    env = dict(wine.env, XSCREENSAVER_WINDOW="0x1234")
    _, terminal = os.openpty()  # the console; its other end stays open meanwhile
    process = subprocess.Popen([WINE_RUNNER, program, "--answers=1,0,1000,0"], env=env,
                               stdin=terminal, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = find_named("quombel", wine.env)
        check(window is not None, "XSCREENSAVER_WINDOW set: the program opens its own window")
        if window is not None:
            os.environ["DISPLAY"] = wine.env["DISPLAY"]
            ask_window_to_close(window)
        status = wait_exit(process, 10)
        check(status == 0, f"XSCREENSAVER_WINDOW set: closed, status 0 (got {status})")
    finally:
        kill_if_running(process)


def null_input(wine, program):
    process = wine.start(program, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        status = wait_exit(process, 30)
        check(status == 62, f"/dev/null as input: read to its end, status 62 (got {status})")
    finally:
        kill_if_running(process)


def main():
    require_wine("xdotool")
    program = os.path.abspath(sys.argv[1])
    with WineSession() as wine:
        words(wine, program)
        inherited_saver_window(wine, program)
        null_input(wine, program)
    check(wine.left == [], f"nothing is left running ({wine.left})")
    finish()


main()
