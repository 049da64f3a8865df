"""The game in a web page, as a player meets it in a browser: a Player at the page's
terminal, which speaks the console's verbs (console), whatever the engine.

Each engine has one opener that yields a player in it: chromium() and webkitgtk(), which
Selenium drives (selenium_browsers), and firefox(), over WebDriver BiDi (firefox). Besides the
console's verbs, a player opens the site as a player does (into the game's frame when it has
one), runs a script in the page, resizes the window, takes a screenshot, reads the console's
errors and waits for the service worker: an engine's player gives the few primitives that
these are made of."""

import contextlib
import os
import re

from . import game_text
from .console import Console
from .waiting import wait_for

WAIT_SECONDS = 10  # for the page to show what is waited for
START_SECONDS = 60  # for a browser and its driver to come up
SCRIPT_SECONDS = 30  # for a script that answers later (async_script)

# The rows that xterm.js draws, as text, trailing blanks dropped, and the row of the cursor
# (none on a page that is not the game's).
ROWS_SCRIPT = """
const rows = Array.from(document.querySelectorAll('.xterm-rows > div'),
                        (row) => row.textContent.replace(/\\u00a0/g, ' ').trimEnd());
const buffer = window.terminal?.buffer.active;
return [rows, buffer ? buffer.baseY + buffer.cursorY - buffer.viewportY : -1];
"""
GAME_READY = "return !!document.querySelector('.xterm-helper-textarea')"
SHOWN = "return [document.title, document.body ? document.body.innerText : '']"
SHOWN_LINES = 4  # of a page that is not the game, for a failure to quote
GAME_OVER = game_text.line("web_game_over")

# The keys that type() takes as characters: Enter, Backspace, and Ctrl with a letter.
ENTER, BACKSPACE = "\n", "\b"
KEY = re.compile("([\n\b\x01-\x07\x0b-\x1a])")

# Resolves once the page's service worker has taken over, with the worker's state.
WORKER_ACTIVE = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then((registration) => {
  const worker = registration.active;
  if (worker.state === 'activated') {
    done(worker.state);
  } else {
    worker.addEventListener('statechange', () => done(worker.state));
  }
});
"""


class ScriptTimedOut(AssertionError):
    """A script in the page that did not answer in its time."""


def keys(text):
    """`text` as the keys that type it: ("text", characters), ("Enter",), ("Backspace",) and
    ("Control", letter) for a control character."""
    pieces = []
    for piece in KEY.split(text):
        if piece == ENTER:
            pieces.append(("Enter",))
        elif piece == BACKSPACE:
            pieces.append(("Backspace",))
        elif len(piece) == 1 and KEY.fullmatch(piece):
            pieces.append(("Control", chr(ord(piece) + ord("a") - 1)))
        elif piece:
            pieces.append(("text", piece))
    return pieces


class Rows(list):
    """The terminal's rows, one string each; as text, the rows to the last that holds any."""

    def __str__(self):
        return "\n".join(without_blank_end(self))


class Player(Console):
    """A player at the page's terminal in one engine (`engine`). The console's verbs:

    type(text)    keys pressed at whatever has the focus: "\\n" is Enter, "\\b" Backspace, and
                  another control character is Ctrl with its letter ("\\x04" is Ctrl+D)
    expect(text)  the screen's rows down to the cursor's, each without the spaces at its end
    screen()      the rows that the terminal shows (Rows)
    end()         waits for the page's game-over line and gives it, its rows joined

    The page has no end of input: Ctrl+D is the browser's. An engine's player gives the
    primitives below (_press, script, async_script...)."""

    END_OF_INPUT = None
    wait_seconds = WAIT_SECONDS
    engine = None

    # What each engine gives.

    def _press(self, pieces):
        """Presses the keys of keys()."""
        raise NotImplementedError

    def script(self, body, *args):
        """Runs `body`, a function's body that reads `arguments`, in the page (or its frame);
        returns what it returns."""
        raise NotImplementedError

    def async_script(self, body, *args, seconds=SCRIPT_SECONDS):
        """Runs `body` in the page, which calls its last argument with its result within
        `seconds`; returns that result, or raises ScriptTimedOut."""
        raise NotImplementedError

    def open(self, address):
        raise NotImplementedError

    def refresh(self):
        raise NotImplementedError

    def resize(self, width, height):
        """Gives the window (or the page's view) `width` by `height` pixels."""
        raise NotImplementedError

    def save_screenshot(self, path):
        raise NotImplementedError

    def console_errors(self):
        """The errors that the page's console has logged since this was last called."""
        raise NotImplementedError

    def _into_frame(self, selector):
        """Works in the frame of `selector` from now on, or with None in the page."""
        raise NotImplementedError

    def _click(self, selector):
        raise NotImplementedError

    # The console's verbs.

    def type(self, text):
        self._press(keys(text))

    def _rows_and_cursor(self):
        rows, cursor = self.script(ROWS_SCRIPT)
        return Rows(rows), cursor

    def screen(self):
        return self._rows_and_cursor()[0]

    def shown(self):
        rows, cursor = self._rows_and_cursor()
        return "\n".join(rows[:cursor + 1])

    def shown_as(self, text):
        """How the terminal's rows show `text`: without the spaces at the end of its lines."""
        return "\n".join(line.rstrip(" ") for line in text.split("\n"))

    def end(self, seconds=None):
        """Waits until the game-over line shows whole, and gives it (a narrow screen's rows
        joined); what the last expect went past then ends with it."""
        first = GAME_OVER.split(". ", 1)[0] + "."
        looks = []

        def ended():
            rows = without_blank_end(self.screen())
            starts = [index for index, row in enumerate(rows) if row.startswith(first)]
            looks.append(rows)
            if starts and len(looks) > 1 and looks[-2] == rows:  # it shows whole
                return " ".join(rows[starts[-1]:])
            return None

        line = wait_for("the game-over line", ended, seconds or self.wait_seconds,
                        seen=lambda: "\n".join(looks[-1] if looks else []), interval=0.1)
        self._past = self.shown()
        return line

    # The page, as a player meets it.

    def wait_for(self, what, check, seconds=WAIT_SECONDS):
        """Waits until `check(rows)` holds; returns the rows. Fails with what the terminal
        shows otherwise."""
        shown = []

        def holds():
            shown[:] = self.screen()
            return check(shown)

        wait_for(what, holds, seconds, seen=lambda: without_blank_end(shown))
        return Rows(shown)

    def visit(self, host, address=None):
        """Opens `address` (the host's address for a return visit, by default) as a player
        does. When the game is in another site's frame, clicks into the frame once the game
        is there, which gives it the keys, and works in the frame from then on."""
        address = address or host.revisit
        self.open(address)
        self._past = ""
        if host.framed and address == host.revisit:
            self.enter_frame()

    def reload(self, host):
        """Reloads the page, as a player does, and goes back into the game's frame if it has
        one."""
        self.refresh()
        self._past = ""
        if host.framed:
            self.enter_frame()

    def enter_frame(self):
        self._into_frame("iframe")
        wait_for("the game's terminal in the frame", lambda: self.script(GAME_READY),
                 WAIT_SECONDS, seen=lambda: f"{self.shown_instead()}, with no terminal")
        self._into_frame(None)
        self._click("iframe")
        self._into_frame("iframe")

    def shown_instead(self):
        """What the page (or the game's frame) shows, for a failure to say: the engine, the
        page's title and its first lines, as an error page gives them."""
        try:
            title, text = self.script(SHOWN)
        except Exception as error:
            return f"in {self.engine}, a page that runs no script ({str(error).strip()[:200]})"
        lines = [line.strip() for line in text.splitlines() if line.strip()][:SHOWN_LINES]
        return f"in {self.engine} a page titled {title!r} that says {' | '.join(lines)!r}"

    def service_worker_state(self, seconds=20):
        """Waits for the page's service worker to take over; returns its state, which is
        'activated' once it has, or says how long it was waited for."""
        try:
            return self.async_script(WORKER_ACTIVE, seconds=seconds)
        except ScriptTimedOut:
            return f"not active after {seconds} s"

    @contextlib.contextmanager
    def screenshot_after(self, folder, name):
        """Saves a screenshot of the page as `name` in `folder` on leaving the block, whether
        what it holds passed or failed."""
        try:
            yield
        finally:
            self.save_screenshot(os.path.join(folder, name))


def without_blank_end(shown):
    """The rows shown, but for the blank ones below the last that holds text."""
    shown = list(shown)
    while shown and not shown[-1]:
        shown.pop()
    return shown


def has_line(text):
    """A check that the terminal shows `text` as a whole row."""
    return lambda shown: text in shown
