#!/usr/bin/env python3
"""Starts the installed game from its menu entry, as a desktop starts it, and plays the start
of a game in the terminal window that opens.

Usage: desktop_launch.py ENTRY BINDIR DATADIR WORK
  ENTRY    the installed desktop entry
  BINDIR   the installed tree's folder of programs, which holds the game
  DATADIR  the installed tree's data folder (its share/)
  WORK     a folder for this check's own files, made afresh

The game plays on an X display of the check's own. GLib's launcher (`gio launch`, as GNOME
and other desktops launch their menu entries) starts the entry's command in a terminal
emulator, since the entry asks for one. PATH holds the installed game's folder and a folder
that holds only xterm, so that xterm is the terminal wherever other terminals are installed
too. xterm writes a log of what the game shows; xdotool types into xterm's window as a player
does. The game must greet, sit at a pseudo-terminal waiting for the bear's name, take the
name typed, show the first menu, and quit on 0, whereupon its window closes.

This script becomes the subreaper of everything the launch starts, which the launcher itself
leaves behind: every such process stays below it, and any still running at the end is ended.
"""

import os
import shutil
import subprocess
import sys
import time

from drivers import game_text, processes
from drivers.game_process import not_asleep_in_read
from drivers.x_display import XDisplay
from drivers.x_terminal import Xterm, focus_window_of, type_keys
from drivers.waiting import wait_for

GREETING = game_text.text("welcome", "\r\n")
NAMED = game_text.text("named", "\r\n", name="Bruno")
MENU_END = game_text.line("menu") + "\r\n"
DEADLINE = 30  # seconds for each step to happen


def fail(message):
    raise SystemExit(f"desktop_launch.py: {message}")


def check_waiting_for_name(game, xterm):
    """The game reads its terminal, has shown the greeting and nothing more, and sleeps."""
    time.sleep(1)
    if xterm.shown() != GREETING:
        fail(f"the game showed more than the greeting before a name: {xterm.shown()!r}")
    why_not = not_asleep_in_read(game)
    if why_not:
        fail(f"the game is not waiting for its name: {why_not}")


def main():
    entry, bindir, datadir, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with XDisplay() as display:
        os.environ.update(display.variables)
        processes.become_subreaper()
        launch_and_play(entry, bindir, datadir, work, display)


def launch_and_play(entry, bindir, datadir, work, display):
    xterm = Xterm(work)
    environment = dict(xterm.environment(bindir), XDG_DATA_DIRS=datadir)

    def launched():
        """What runs below this script, but for the X server."""
        return processes.descendants() - {display.pid}

    try:
        # Not through run(): what gio starts keeps its output, which run() would wait to close.
        subprocess.run([shutil.which("gio"), "launch", entry], env=environment, check=True,
                       timeout=DEADLINE)
        xterm.wait_for("the greeting", lambda shown: shown == GREETING, DEADLINE)
        game_path = os.path.realpath(os.path.join(bindir, "tumblewood"))
        below = launched()
        games = [pid for pid in below if processes.executable(pid) == game_path]
        terminals = [pid for pid in below
                     if processes.executable(pid) == os.path.realpath(xterm.program)]
        if len(games) != 1 or len(terminals) != 1:
            fail(f"expected one game and one xterm, found {len(games)} and {len(terminals)}")
        check_waiting_for_name(games[0], xterm)
        print("the game greets at a pseudo-terminal in xterm and waits for the name")

        focus_window_of(terminals[0])
        type_keys("Bruno\n")
        xterm.wait_for("the first menu", lambda shown: shown.endswith(MENU_END), DEADLINE)
        if not xterm.shown().startswith(GREETING + "Bruno\r\n" + NAMED):
            fail(f"the typed name was not taken: {xterm.shown()!r}")
        type_keys("0\n")
        wait_for("the end of the game and its window",
                 lambda: processes.reap() or not launched(), DEADLINE,
                 seen=lambda: {pid: processes.executable(pid) for pid in launched()})
        print("it takes the name typed, shows the menu, and quits on 0; its window closes")
    finally:
        processes.end_descendants()


if __name__ == "__main__":
    main()
