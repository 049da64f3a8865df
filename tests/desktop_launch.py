#!/usr/bin/env python3
"""Starts the installed game from its menu entry, as a desktop starts it, and plays the start
of a game in the terminal window that opens.

Usage, under an X server (xvfb-run): desktop_launch.py ENTRY BINDIR DATADIR WORK
  ENTRY    the installed desktop entry
  BINDIR   the installed tree's folder of programs, which holds the game
  DATADIR  the installed tree's data folder (its share/)
  WORK     a folder for this check's own files, made afresh

GLib's launcher (`gio launch`, as GNOME and other desktops launch their menu entries) starts
the entry's command in a terminal emulator, since the entry asks for one. PATH holds the
installed game's folder and a folder that holds only xterm, so that xterm is the terminal
wherever other terminals are installed too. xterm writes a log of what the game shows;
xdotool types into xterm's window as a player does. The game must greet, sit at a
pseudo-terminal waiting for the bear's name, take the name typed, show the first menu, and
quit on 0, whereupon its window closes.

This script becomes the subreaper of everything the launch starts, which the launcher itself
leaves behind: every such process stays below it, and any still running at the end is ended.
"""

import ctypes
import os
import platform
import shutil
import signal
import subprocess
import sys
import time

GREETING = "Welcome to Tumblewood 2010. \r\n\r\nYou have a bear. What's his name?\r\n"
NAMED = "Bruno. What a cute name. Let's get started.\r\n"
MENU_END = "0. Quit Tumblewood 2010.\r\n"
# The read system call's number, to see the game blocked in it; others are not checked.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63}
PR_SET_CHILD_SUBREAPER = 36
DEADLINE = 30  # seconds for each step to happen


def fail(message):
    raise SystemExit(f"desktop_launch.py: {message}")


def wait_for(what, condition):
    end = time.monotonic() + DEADLINE
    while not condition():
        if time.monotonic() > end:
            fail(f"no {what} within {DEADLINE} s")
        time.sleep(0.1)


def descendants():
    """The processes below this one, with their parents."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            parents[int(entry)] = int(fields[1])
    below = {os.getpid()}
    found = True
    while found:
        found = False
        for pid, parent in parents.items():
            if parent in below and pid not in below:
                below.add(pid)
                found = True
    below.discard(os.getpid())
    return below


def executable(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def end_all():
    """Ends whatever the launch started and is still running, and reaps it."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        left = descendants()
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        end = time.monotonic() + 5
        while descendants() and time.monotonic() < end:
            reap()
            time.sleep(0.1)
    reap()


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def check_waiting_for_name(game, log):
    """The game reads its terminal, has shown the greeting and nothing more, and sleeps."""
    for descriptor in (0, 1):
        target = os.readlink(f"/proc/{game}/fd/{descriptor}")
        if not target.startswith("/dev/pts/"):
            fail(f"the game's descriptor {descriptor} is {target}, not a pseudo-terminal")
    time.sleep(1)
    if log() != GREETING:
        fail(f"the game showed more than the greeting before a name: {log()!r}")
    with open(f"/proc/{game}/stat") as stat:
        state = stat.read().rsplit(")", 1)[1].split()[0]
    if state != "S":
        fail(f"the game is not waiting (state {state})")
    number = READ_SYSCALL.get(platform.machine())
    if number is not None:
        with open(f"/proc/{game}/syscall") as syscall:
            call = syscall.read().split()
        if call[:2] != [str(number), "0x0"]:
            fail(f"the game is not reading its standard input: {' '.join(call)}")


def main():
    entry, bindir, datadir, work = sys.argv[1:]
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        fail("cannot become the subreaper of the launch")
    gio, xterm, xdotool = (shutil.which(tool) for tool in ("gio", "xterm", "xdotool"))
    shutil.rmtree(work, ignore_errors=True)
    terminal_dir = os.path.join(work, "terminal")
    os.makedirs(terminal_dir)
    os.symlink(xterm, os.path.join(terminal_dir, "xterm"))
    log_file = os.path.join(work, "xterm.log")
    resources = os.path.join(work, "xterm.resources")
    with open(resources, "w") as out:
        # "fixed", the one font that every X server has: xterm's own may be missing.
        out.write(f"XTerm*logging: true\nXTerm*logFile: {log_file}\nXTerm*font: fixed\n")
    environment = dict(os.environ, PATH=f"{bindir}:{terminal_dir}", XDG_DATA_DIRS=datadir,
                       XENVIRONMENT=resources)

    def log():
        try:
            with open(log_file, encoding="utf-8", newline="") as text:
                return text.read()
        except FileNotFoundError:
            return ""

    def xdo(*arguments):
        return subprocess.run([xdotool, *arguments], check=True, timeout=DEADLINE,
                              capture_output=True, text=True).stdout

    try:
        subprocess.run([gio, "launch", entry], env=environment, check=True, timeout=DEADLINE)
        wait_for("greeting", lambda: log() == GREETING)
        game_path = os.path.realpath(os.path.join(bindir, "tumblewood"))
        games = [pid for pid in descendants() if executable(pid) == game_path]
        terminals = [pid for pid in descendants() if executable(pid) == os.path.realpath(xterm)]
        if len(games) != 1 or len(terminals) != 1:
            fail(f"expected one game and one xterm, found {len(games)} and {len(terminals)}")
        check_waiting_for_name(games[0], log)
        print("the game greets at a pseudo-terminal in xterm and waits for the name")

        window = xdo("search", "--sync", "--pid", str(terminals[0])).split()[0]
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "20", "Bruno")
        xdo("key", "Return")
        wait_for("first menu", lambda: log().endswith(MENU_END))
        if not log().startswith(GREETING + "Bruno\r\n" + NAMED):
            fail(f"the typed name was not taken: {log()!r}")
        xdo("type", "--delay", "20", "0")
        xdo("key", "Return")
        wait_for("end of the game and its window", lambda: reap() or not descendants())
        print("it takes the name typed, shows the menu, and quits on 0; its window closes")
    finally:
        end_all()


if __name__ == "__main__":
    main()
