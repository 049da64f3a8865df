"""Starting programs in process groups of their own, and ending them and everything they
started, so that no test leaves a process behind."""

import ctypes
import os
import signal
import subprocess
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 5  # for a process to end after SIGTERM, before SIGKILL


def start(command, **options):
    """Starts `command` as the leader of a new session (and so of a new process group)."""
    return subprocess.Popen(command, start_new_session=True, **options)


def end_group(process):
    """Ends the process group that `process` leads, SIGTERM first then SIGKILL, and reaps it."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        try:
            process.wait(GRACE_SECONDS)
            return
        except subprocess.TimeoutExpired:
            continue
    process.wait()


def become_subreaper():
    """Makes this process the parent of every orphan below it: programs that daemonise or
    that a launcher leaves behind stay within reach of end_descendants."""
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "cannot become a subreaper")


def descendants():
    """The ids of the processes below this one."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError):
                continue
    below, grown = {os.getpid()}, True
    while grown:
        grown = False
        for pid, parent in parents.items():
            if parent in below and pid not in below:
                below.add(pid)
                grown = True
    below.discard(os.getpid())
    return below


def reap():
    """Reaps every ended child, without waiting for any."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_descendants():
    """Ends every process below this one, SIGTERM first then SIGKILL, and reaps them."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in descendants():
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        end = time.monotonic() + GRACE_SECONDS
        while descendants() and time.monotonic() < end:
            reap()
            time.sleep(0.05)
    reap()


def executable(pid):
    """The program that process `pid` runs, or None once it has gone."""
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


class Children:
    """Programs started each in a process group of its own, with no standard input, and
    ended, the last started first, with all that they started, on leaving the block."""

    def __init__(self):
        self.processes = []

    def start(self, command, **options):
        process = start(command, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            end_group(process)
