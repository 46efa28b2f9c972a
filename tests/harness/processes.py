"""What /proc tells of a process, and the ends of a run."""

import os
import subprocess


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command's name: the state
    first, then the parent, ...; FileNotFoundError once the process is reaped."""
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()


def state_and_cpu(pid):
    """The process's state letter and the CPU its threads spent, in clock ticks."""
    fields = stat_fields(pid)
    return fields[0], int(fields[11]) + int(fields[12])  # utime, stime


def wait_exit(process, timeout):
    """The exit status, or None when it did not end in time (it is killed then)."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def kill_if_running(process):
    """Ends a run a failed check left going, and reaps it."""
    if process.poll() is None:
        process.kill()
        process.wait()


def marked_processes(mark):
    """The processes, other than this one, whose environment holds mark
    (NAME=VALUE, as bytes), with their command lines."""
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
