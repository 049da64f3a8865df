"""A terminal emulator's window on an X display (x_display), typed into with xdotool as a
player types (XTerminal, which speaks the console's verbs): xterm, which writes a log of what
it shows, and lxterminal, a VTE terminal that shows its text to a screen reader. Also, for a
screen reader, the accessibility bus turned on in a session bus of the test's own."""

import os
import re
import shutil
import subprocess

from .pty_terminal import Terminal
from .waiting import wait_for

XDOTOOL_SECONDS = 30  # for one xdotool command
WAIT_SECONDS = 30  # for a terminal to show what is awaited
TYPING_DELAY_MS = 20  # between the keys typed


class XFailed(AssertionError):
    """An X program that failed or did not answer, named with what it said."""


def run(command, seconds=XDOTOOL_SECONDS):
    """Runs a short command with no input; returns what it printed, or fails saying why."""
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=seconds)
    except subprocess.TimeoutExpired:
        raise XFailed(f"{command[0]} did not answer within {seconds} s: {command}") from None
    if done.returncode != 0:
        raise XFailed(f"{command} failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout


def xdotool(*arguments):
    return run(["xdotool", *arguments])


KEYS = {"\n": "Return", "\x04": "ctrl+d"}  # xdotool's names of the keys typed as characters


def key_commands(text, delay=TYPING_DELAY_MS):
    """xdotool's commands that type `text`, a line feed being the Enter key and "\\x04"
    Ctrl-D."""
    commands = []
    for piece in re.split("([\n\x04])", text):
        if piece in KEYS:
            commands.append(["key", KEYS[piece]])
        elif piece:
            commands.append(["type", "--delay", str(delay), piece])
    return commands


def focus_window_of(pid):
    """Gives the focus to the window of process `pid`, once it is shown; returns the window."""
    window = xdotool("search", "--sync", "--pid", str(pid)).split()[0]
    xdotool("windowfocus", "--sync", window)
    return window


def click_into(window_class):
    """A click in the middle of the largest shown window of `window_class`, which gives the
    window (and in a browser, the page) the focus."""
    try:
        windows = xdotool("search", "--onlyvisible", "--class", window_class).split()
    except XFailed:  # xdotool fails when it finds none
        windows = []
    sizes = {}
    for window in windows:
        shell = xdotool("getwindowgeometry", "--shell", window)
        geometry = dict(line.split("=", 1) for line in shell.split())
        sizes[window] = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
    if not sizes:
        raise XFailed(f"no window of class {window_class} is shown")
    window, (width, height) = max(sizes.items(), key=lambda item: item[1][0] * item[1][1])
    xdotool("mousemove", "--window", window, str(width // 2), str(height // 2), "click", "1")


class XTerminal(Terminal):
    """A terminal emulator's window that a player types into: `window`, or with None the one
    that has the focus. What it has shown is read from `log` (a function that returns it
    all, as xterm's log holds it), where it keeps one; `running` (a function) gives what of
    the terminal and its game still runs, for end().

    The terminal emulator, not the test, is the game's parent and sees its exit status, so
    end() gives None: the status is unknown here."""

    wait_seconds = WAIT_SECONDS

    def __init__(self, window=None, log=None, running=None, delay=TYPING_DELAY_MS,
                 columns=80, rows=24):
        self.window, self._log, self._running = window, log, running
        self.delay, self.columns, self.rows = delay, columns, rows

    def type(self, text):
        """Types `text` into the window, given the focus first; a line feed is Enter."""
        if self.window is not None:
            xdotool("windowfocus", "--sync", self.window)
        for command in key_commands(text, self.delay):
            xdotool(*command)

    def shown(self):
        if self._log is None:
            raise NotImplementedError("this terminal keeps no log of what it shows")
        return self._log()

    def end(self, seconds=None):
        """Waits until the game and its window have ended; the status is unknown here."""
        wait_for("the end of the game and its window", lambda: not self._running(),
                 seconds or self.wait_seconds, seen=self._running, interval=0.1)


class Xterm:
    """xterm as the only terminal emulator on a PATH of its own, logging what it shows to a
    file: a desktop that launches a program in a terminal finds this one."""

    def __init__(self, work):
        self.program = shutil.which("xterm")
        self.folder = os.path.join(work, "terminal")
        os.makedirs(self.folder)
        os.symlink(self.program, os.path.join(self.folder, "xterm"))
        self.log_file = os.path.join(work, "xterm.log")
        self.resources = os.path.join(work, "xterm.resources")
        with open(self.resources, "w") as out:
            # "fixed", the one font that every X server has: xterm's own may be missing.
            out.write(f"XTerm*logging: true\nXTerm*logFile: {self.log_file}\n"
                      "XTerm*font: fixed\n")

    def environment(self, path_before):
        """The environment in which `path_before`, then this xterm alone, are on the PATH."""
        return dict(os.environ, PATH=f"{path_before}:{self.folder}",
                    XENVIRONMENT=self.resources)

    def shown(self):
        """All that xterm has shown, from its log."""
        try:
            with open(self.log_file, encoding="utf-8", newline="") as text:
                return text.read()
        except FileNotFoundError:
            return ""


def lxterminal_command(working_directory, geometry="100x30"):
    """lxterminal, with a shell in `working_directory`."""
    return ["lxterminal", "--no-remote", f"--geometry={geometry}",
            f"--working-directory={working_directory}", "-e", "sh"]


def turn_on_accessibility_bus():
    """Starts the accessibility bus and tells the applications that a screen reader runs."""
    bus = ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
           "/org/a11y/bus", "--method"]
    run(bus + ["org.a11y.Bus.GetAddress"], seconds=10)
    for name in ("IsEnabled", "ScreenReaderEnabled"):
        run(bus + ["org.freedesktop.DBus.Properties.Set", "org.a11y.Status", name, "<true>"],
            seconds=10)
