"""The one way the drivers wait: a look is repeated until it finds what it waits for, or
until its time is up, and then the failure names what was waited for and what was seen."""

import time


class WaitFailed(AssertionError):
    """A wait whose time ran out; the message says what it waited for and saw instead."""


def wait_for(what, look, seconds, seen=None, interval=0.05, longest=0.4):
    """Calls `look` until it returns something true, and returns that. After `seconds`,
    raises WaitFailed naming `what`, with what `seen()` describes (if given). The pauses
    between looks grow from `interval` to `longest`: what comes at once is seen at once, and
    a long wait (a page loading, a busy machine) costs a few looks, not hundreds."""
    end = time.monotonic() + seconds
    pause, longest = interval, max(longest, interval)
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() > end:
            instead = f"; saw instead: {seen()!r}" if seen else ""
            raise WaitFailed(f"waited {seconds} s for {what}{instead}")
        time.sleep(pause)
        pause = min(pause * 1.5, longest)
