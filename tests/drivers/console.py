"""The few verbs that every console's driver speaks, each with the same meaning at every
console, as pexpect has one spawn and one expect:

    type(text)     types `text` as a player does; "\\n" is the Enter key
    expect(text)   waits until `text` shows after what the last expect went past, goes past
                   it and returns what showed in between; on time-out, fails saying what
                   showed instead
    screen()       what the console shows now: its rows, one a line as text (str())
    end()          waits for the game to end by itself, and gives its exit status
    close()        ends the game and all that the console started (also on leaving a
                   `with` block)

A console gives its own keys for the end of input (END_OF_INPUT, None where it has none) and
says how its texts show (shown_as). What only one console has (a hang-up, stty, an output
file, a web page's frame) stays that driver's own."""

from .waiting import WaitFailed, wait_for

WAIT_SECONDS = 10  # for the game to show what is awaited


class Console:
    """What the drivers share: `expect` over what the console shows (`shown()`), whether
    that is all the game has written, as at a terminal, or the screen, as at a console that
    draws its own screen. On a screen, what the last expect went past may be gone (cleared,
    or scrolled off): the search then starts again at the top, and what came before is what
    the screen holds above the text."""

    END_OF_INPUT = "\x04"  # Ctrl-D at a line's start
    wait_seconds = WAIT_SECONDS

    _past = ""  # what the console showed up to the end of what the last expect went past

    def type(self, text):
        raise NotImplementedError

    def shown(self):
        """All that the console shows, as text: everything written, or the screen."""
        raise NotImplementedError

    def screen(self):
        raise NotImplementedError

    def end(self, seconds=None):
        raise NotImplementedError

    def close(self):
        pass

    def has_ended(self):
        """Whether the game can show nothing more, so that an expect fails at once."""
        return False

    def shown_as(self, text):
        """`text` as this console shows it: a line end is "\\n"."""
        return text

    def expect(self, text, seconds=None):
        wanted = self.shown_as(text)

        def look():
            shown = self.shown()
            start = self._search_start(shown)
            at = shown.find(wanted, start)
            if at >= 0:
                return shown, start, at
            if self.has_ended():
                raise WaitFailed(f"the game ended while waiting for it to show {wanted!r}; "
                                 f"it showed {self.after_expected()!r}")
            return None

        shown, start, at = wait_for(f"the game to show {wanted!r}", look,
                                    seconds or self.wait_seconds, seen=self.after_expected)
        self._past = shown[:at + len(wanted)]
        return shown[start:at]

    def after_expected(self):
        """What shows after what the last expect went past."""
        shown = self.shown()
        return shown[self._search_start(shown):]

    def _search_start(self, shown):
        """Where to look in `shown` for what comes next: after what the last expect went
        past, or at the top when that is no longer there."""
        return len(self._past) if shown.startswith(self._past) else 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
