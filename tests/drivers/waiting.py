"""The one way the drivers wait: a look is repeated until it finds what it waits for, or
until its time is up, and then the failure names what was waited for and what was seen."""

import time


class WaitFailed(AssertionError):
    """A wait whose time ran out; the message says what it waited for and saw instead."""


def wait_for(what, look, seconds, seen=None, interval=0.05):
    """Calls `look` until it returns something true, and returns that. After `seconds`,
    raises WaitFailed naming `what`, with what `seen()` describes (if given)."""
    end = time.monotonic() + seconds
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() > end:
            instead = f"; saw instead: {seen()!r}" if seen else ""
            raise WaitFailed(f"waited {seconds} s for {what}{instead}")
        time.sleep(interval)
