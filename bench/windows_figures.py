"""The Windows program's figures for bench/run, under wine64 in the same X
server as the Linux program's, with a wineserver kept running:

- cpu: CPU of the program and of the wineserver's work for it (the server's
  pace without the program taken off) while drawing at speed 1000, drug 0, in
  per cent of a core; Wine's own services, which poll the same with or
  without a program, are left out;
- frames: the window's CPU per frame shown, whole and one text row, at
  scale 1 and 2 (bench/windows/frame_bench.cpp);
- first_prompt: start to the first prompt on the screen, as the Linux one is
  timed (measure_program.first_prompt_times).
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
import measure_program  # noqa: E402
from wine_session import WINE_RUNNER, wine_tool  # noqa: E402

BUILD = os.path.join(ROOT, "build", "windows")


def build():
    subprocess.run([os.path.join(ROOT, "scripts", "windows.sh"), "--tests"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "windows_frame_bench", "-j4"],
                   check=True, stdout=subprocess.DEVNULL)


def session_pids(mark):
    """The processes that carry the session's mark, with their command lines."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if mark not in environ.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                found[int(entry)] = cmdline.read()
        except OSError:
            pass
    return found


def cpu_of(pids):
    return sum(measure_program.cpu_seconds(pid) for pid in pids)


def drawing_cpu(env, mark, seconds):
    """The program's CPU and the part of the wineserver's that it adds: the
    server's own pace, for Wine's services, is taken first, with no program."""
    server = [pid for pid, line in session_pids(mark).items() if b"wineserver" in line]
    begun = time.monotonic()
    idle_cpu = cpu_of(server)
    time.sleep(seconds)
    server_idle = (cpu_of(server) - idle_cpu) / (time.monotonic() - begun)
    program = os.path.join(BUILD, "quombel.exe")
    process = subprocess.Popen([WINE_RUNNER, program, "--answers=1,0,1000,0"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        watched = server + [process.pid]
        begun_cpu = cpu_of(watched)
        begun = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - begun
        cpu = cpu_of(watched) - begun_cpu - server_idle * elapsed
        if process.poll() is not None:
            sys.exit("the Windows program ended during the drawing run")
        return 100 * cpu / elapsed
    finally:
        process.kill()
        process.wait()


def frames(env):
    done = subprocess.run([WINE_RUNNER, os.path.join(BUILD, "windows_frame_bench.exe")], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"the Windows frame benchmark failed: {done.stderr}")
    return {name: float(value) for name, value in (line.split() for line in done.stdout.split("\n")
                                                     if line.strip())}


def measure(display, screen, seconds, runs):
    """cpu, frames and first-prompt times of the Windows program."""
    build()
    mark = f"QUOMBEL_BENCH_SESSION={os.getpid()}"
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(BUILD, "bench-wine"),
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env[mark.split("=")[0]] = mark.split("=")[1]
    env.pop("XSCREENSAVER_WINDOW", None)
    wineserver = wine_tool("wineserver")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.isdir(os.path.join(env["WINEPREFIX"], "drive_c")):
        subprocess.run([WINE_RUNNER, "wineboot", "--init"], env=env, timeout=120, **quiet)
    subprocess.run([wineserver, "-p"], env=env, **quiet)
    subprocess.run([WINE_RUNNER, "cmd", "/c", "exit"], env=env, timeout=60, **quiet)
    try:
        frame_times = frames(env)
        cpu = drawing_cpu(env, mark.encode(), seconds)
        prompts = measure_program.first_prompt_times(
            [WINE_RUNNER, os.path.join(BUILD, "quombel.exe")], env, screen, runs)
    finally:
        subprocess.run([wineserver, "-k"], env=env)
        subprocess.run([wineserver, "-w"], env=env, timeout=30)
    return cpu, frame_times, prompts
