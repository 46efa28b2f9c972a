"""The program's wall clock frozen with libfaketime at a time of day, in UTC,
the monotonic clock left real, so that the pacing and the frames keep their
real time."""

import glob
import os

from harness.checks import require
from harness.wayland import TOOLS as WAYLAND_TOOLS

X_TOOLS = ("Xvfb", "xdotool", "import")


def faketime_library():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    return found[0] if found else None


def require_frozen_clock(wayland=False):
    """libfaketime's path; skips (or fails, as require does) where it or a
    tool of the X session (with wayland, of the compositor) is missing."""
    library = faketime_library()
    require(*(WAYLAND_TOOLS if wayland else X_TOOLS),
            missing=[] if library else ["libfaketime"], needs="picture check needs")
    return library


def frozen_clock(env, faketime, clock):
    """The environment with the wall clock frozen at clock, in UTC. Loaded
    straight into the program (rather than through the faketime command,
    which runs it as a child) so that its process is the one watched."""
    env = dict(env, TZ="UTC", LD_PRELOAD=faketime, FAKETIME=f"2026-12-22 {clock}",
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    # A sanitizer build's runtime would refuse libfaketime loaded ahead of it.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                 "verify_asan_link_order=0"]))
    return env


def frozen_clock_env(display, faketime, clock):
    """The program's environment on the X display with its wall clock frozen at clock."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    return frozen_clock(env, faketime, clock)
