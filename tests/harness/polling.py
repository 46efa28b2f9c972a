"""Waiting for a condition, and for the program to settle at a wait."""

import time

from harness.processes import state_and_cpu


def wait_for(read, timeout, step=0.2, until=bool):
    """The first value of read() that until() takes, read every step seconds
    within timeout; else the last one read. With until left out, read is the
    condition: its first true value, or its last one."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if until(value) or time.monotonic() >= deadline:
            return value
        time.sleep(step)


def settle(process, timeout=20):
    """Waits until the program sleeps with no CPU spent over a moment, twice
    in a row; False when it ended or never did."""
    quiet = 0
    deadline = time.monotonic() + timeout
    while quiet < 2 and time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        state, cpu = state_and_cpu(process.pid)
        time.sleep(0.2)
        again_state, again_cpu = state_and_cpu(process.pid)
        quiet = quiet + 1 if state == again_state == "S" and cpu == again_cpu else 0
    return quiet == 2


def settled_shot(process, take):
    """What take() reads back once the program waits and it has stopped
    changing; None when the program ends or does not settle in 20 s."""
    last = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        time.sleep(0.15)
        if process.poll() is not None:
            return None
        state, cpu = state_and_cpu(process.pid)
        shot = take()
        again_state, again_cpu = state_and_cpu(process.pid)
        settled = state == again_state == "S" and cpu == again_cpu
        if settled and shot == last:
            return shot
        last = shot if settled else None
    return None
