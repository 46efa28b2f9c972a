"""The Windows program's figures for bench/run, under wine64 in the same X
server as the Linux program's, with a wineserver kept running:

- cpu: CPU of the program and of the wineserver's work for it (the server's
  pace without the program taken off) while drawing at speed 1000, drug 0, in
  per cent of a core; Wine's own services, which poll the same with or
  without a program, are left out;
- recorded_cpu: the same with --record, its frames compressed by Wine's GIF
  encoder (WIC) beside the drawing;
- passes: the drawing flat out (speed 0, drug 0), passes a second of the
  wall's clock, not recorded and recorded, one after the other, a pair a run
  (bench/windows/loop_bench.cpp);
- frames: the window's CPU per frame shown, whole and one text row, at
  scale 1 and 2 (bench/windows/frame_bench.cpp);
- first_prompt: start to the first prompt on the screen, as the Linux one is
  timed (measure_program.first_prompt_times).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness_path  # noqa: F401
import measure_program
from harness.processes import marked_processes
from harness.wine import WINE_RUNNER, prepare_prefix, wine_tool

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BUILD = os.path.join(ROOT, "build", "windows")


def build():
    subprocess.run([os.path.join(ROOT, "scripts", "windows.sh"), "--tests"], check=True,
                   stdout=subprocess.DEVNULL)
    # The preset builds no benchmarks: the frame benchmark is asked for here.
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DQUOMBEL_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "windows_frame_bench",
                    "windows_loop_bench",
                    f"-j{os.cpu_count()}"],
                   check=True, stdout=subprocess.DEVNULL)


def wineservers(mark):
    """The session's wineserver processes, looked for anew: one may end and
    the next program start another."""
    return [pid for pid, line in marked_processes(mark).items() if b"wineserver" in line]


def cpu_over(seconds, pids):
    """The CPU the processes pids() names spend over seconds, and the time
    that took. They are read every quarter of a second, so that one that ends
    and is reaped meanwhile, whose last reading then stands, loses little."""
    readings = measure_program.CpuReadings()
    begun_cpu = readings.total(pids())
    begun = time.monotonic()
    while time.monotonic() - begun < seconds:
        time.sleep(0.25)
        readings.total(pids())
    return readings.total(pids()) - begun_cpu, time.monotonic() - begun


def drawing_cpu(env, mark, seconds, *options):
    """The program's CPU and the part of the wineserver's that it adds: the
    server's own pace, for Wine's services, is taken first, with no program."""
    idle_cpu, idle_elapsed = cpu_over(seconds, lambda: wineservers(mark))
    server_idle = idle_cpu / idle_elapsed
    program = os.path.join(BUILD, "quombel.exe")
    # Standard input a terminal, which Wine makes the console, as a user's run
    # has it: a piped one holds the run at its title until a byte comes, and
    # NUL ends it there.
    _, console = os.openpty()
    process = subprocess.Popen([WINE_RUNNER, program, "--answers=1,0,1000,0", *options], env=env,
                               stdin=console, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        cpu, elapsed = cpu_over(seconds, lambda: wineservers(mark) + [process.pid])
        cpu -= server_idle * elapsed
        if process.poll() is not None:
            sys.exit("the Windows program ended during the drawing run")
        return 100 * cpu / elapsed
    finally:
        process.kill()
        process.wait()
        os.close(console)


def frames(env):
    done = subprocess.run([WINE_RUNNER, os.path.join(BUILD, "windows_frame_bench.exe")], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"the Windows frame benchmark failed: {done.stderr}")
    return {name: float(value) for name, value in (line.split() for line in done.stdout.split("\n")
                                                     if line.strip())}


def drawing_passes(env, seconds, runs):
    """Pairs of passes a second flat out, not recorded and recorded, one pair a
    run, with a terminal for standard input as drawing_cpu has it."""
    folder = tempfile.mkdtemp(prefix="quombel-bench-")
    _, console = os.openpty()
    try:
        gif = "Z:" + os.path.join(folder, "run.gif").replace("/", "\\")
        done = subprocess.run([WINE_RUNNER, os.path.join(BUILD, "windows_loop_bench.exe"),
                               f"{seconds:g}", str(runs), gif], env=env, stdin=console,
                              capture_output=True, text=True, timeout=120 + 4 * seconds * runs)
        if done.returncode != 0:
            sys.exit(f"the Windows drawing benchmark failed: {done.stderr}")
        found = [line.split() for line in done.stdout.split("\n") if line.strip()]
        return ([float(value) for name, value in found if name == "not"],
                [float(value) for name, value in found if name == "recorded"])
    finally:
        os.close(console)
        shutil.rmtree(folder)


def recorded_drawing_cpu(env, mark, seconds):
    """drawing_cpu with --record, into a file removed after."""
    folder = tempfile.mkdtemp(prefix="quombel-bench-")
    try:
        gif = "Z:" + os.path.join(folder, "run.gif").replace("/", "\\")
        return drawing_cpu(env, mark, seconds, f"--record={gif}")
    finally:
        shutil.rmtree(folder)


def measure(display, screen, seconds, runs):
    """cpu, recorded cpu, frames, first-prompt times and the flat-out drawing's
    passes (not recorded, recorded) of the Windows program."""
    build()
    mark = f"QUOMBEL_BENCH_SESSION={os.getpid()}"
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(BUILD, "bench-wine"),
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env[mark.split("=")[0]] = mark.split("=")[1]
    env.pop("XSCREENSAVER_WINDOW", None)
    wineserver = wine_tool("wineserver")
    prepare_prefix(env)
    try:
        frame_times = frames(env)
        cpu = drawing_cpu(env, mark.encode(), seconds)
        recorded_cpu = recorded_drawing_cpu(env, mark.encode(), seconds)
        passes = drawing_passes(env, min(seconds, 5), 3)
        prompts = measure_program.first_prompt_times(
            [WINE_RUNNER, os.path.join(BUILD, "quombel.exe")], env, screen, runs)
    finally:
        subprocess.run([wineserver, "-k"], env=env)
        subprocess.run([wineserver, "-w"], env=env, timeout=30)
    return cpu, recorded_cpu, frame_times, prompts, passes
