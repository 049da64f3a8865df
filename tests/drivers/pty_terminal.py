"""The game at a pseudo-terminal, as a player at a text console meets it: started in a
session of its own with the terminal as its controlling terminal, typed into (the terminal
echoes, as it does for a player), its output waited for, its screen read, its terminal hung
up, and it and all it started ended. It speaks the console's verbs (console)."""

import fcntl
import os
import select
import signal
import struct
import termios

from . import game_process, processes
from .console import Console
from .waiting import wait_for

CLEAR = "\x1b[H\x1b[2J\x1b[3J"  # the game's clearing: home, screen, scroll-back


class Screen:
    """The little of a terminal that the game uses: text, line ends and clearing, on a screen
    of `columns` by `rows` that scrolls its top off."""

    def __init__(self, columns=80, rows=24):
        self.columns, self.height = columns, rows
        self.rows = [""]
        self.column = 0

    def feed(self, text):
        while text:
            if text.startswith(CLEAR):
                self.rows, self.column = [""], 0
                text = text[len(CLEAR):]
                continue
            char, text = text[0], text[1:]
            if char == "\r":
                self.column = 0
            elif char == "\n":
                self._new_row()
            elif char.isprintable():
                if self.column == self.columns:
                    self._new_row()
                    self.column = 0
                row = self.rows[-1].ljust(self.column)
                self.rows[-1] = row[:self.column] + char + row[self.column + 1:]
                self.column += 1
            else:
                raise ValueError(f"the game wrote {char!r}, which this screen does not know")
        return self

    def __str__(self):
        return "\n".join(self.rows)

    def _new_row(self):
        self.rows.append("")
        self.rows = self.rows[-self.height:]


def _take_terminal():
    """In the child, after its new session: the pseudo-terminal on its standard input becomes
    its controlling terminal, as a login's terminal is."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def _take_terminal_ignoring_hang_up():
    """As _take_terminal, and the hang-up signal ignored, as under nohup."""
    _take_terminal()
    signal.signal(signal.SIGHUP, signal.SIG_IGN)


class Terminal(Console):
    """A console that shows all that the game writes, as a terminal does, on a screen of
    `columns` by `rows`."""

    def shown_as(self, text):
        """The terminal shows a line end as "\\r\\n"."""
        return text.replace("\n", "\r\n")

    def screen(self):
        """The terminal's screen now: its rows and the cursor's column."""
        return Screen(self.columns, self.rows).feed(self.shown())


class PtyTerminal(Terminal):
    """`command` running at a pseudo-terminal of `columns` by `rows`, its standard error on
    the terminal too unless `stderr` (a descriptor or a file) is given; with `survive_hangup`,
    it ignores the hang-up signal. Use it in a `with` block, which ends the game and its
    process group on leaving. Besides the console's verbs, the terminal can hang up."""

    def __init__(self, command, environment=None, columns=80, rows=24, stderr=None,
                 survive_hangup=False):
        self.columns, self.rows = columns, rows
        self._output = bytearray()
        self._closed = False
        self._terminal, child_side = os.openpty()
        fcntl.ioctl(child_side, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        take = _take_terminal_ignoring_hang_up if survive_hangup else _take_terminal
        try:
            self.process = processes.start(command, stdin=child_side, stdout=child_side,
                                           stderr=child_side if stderr is None else stderr,
                                           env=environment, preexec_fn=take)
        finally:
            os.close(child_side)

    @property
    def pid(self):
        return self.process.pid

    def type(self, text):
        """Types `text`; a line feed is the Enter key."""
        os.write(self._terminal, text.replace("\n", "\r").encode())

    def shown(self):
        """All that the game has shown so far, as text."""
        self._read()
        return self._output.decode(errors="replace")

    def has_ended(self):
        return self._closed

    def not_asleep_in_read(self):
        """Why the game is not asleep reading its terminal, or None when it is."""
        return game_process.not_asleep_in_read(self.pid)

    def end(self, seconds=None):
        """Waits for the game to end by itself; returns its exit status."""
        wait_for("the game to end", lambda: self._read() or self.process.poll() is not None,
                 seconds or self.wait_seconds, seen=self.shown)
        return self.process.returncode

    def hang_up(self):
        """Closes the terminal, as when its window is closed or the line drops."""
        self._read()
        os.close(self._terminal)
        self._terminal = None
        self._closed = True

    def close(self):
        """Ends the game and everything in its process group, and closes the terminal."""
        processes.end_group(self.process)
        if self._terminal is not None:
            os.close(self._terminal)
            self._terminal = None

    def _read(self):
        while not self._closed and select.select([self._terminal], [], [], 0)[0]:
            try:
                data = os.read(self._terminal, 4096)
            except OSError:  # the game has ended and closed the terminal
                data = b""
            if not data:
                self._closed = True
            self._output += data
