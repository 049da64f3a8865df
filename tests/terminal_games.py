#!/usr/bin/env python3
"""Plays the real game at a pseudo-terminal, as a player at a text console meets it.

Usage: terminal_games.py CASE GAME...
  CASE   a case of CASES below
  GAME   the command that starts the game (after its emulator, if it has one)

prompts_and_clearing: each prompt shows before the game waits for its answer; a menu answer
  clears the screen before the action's text, a feeding amount clears nothing; answers typed
  ahead on one line are taken in turn; Ctrl-D at the menu ends the game at once, with status
  0 and nothing more shown.
answer_then_end: an answer followed by Ctrl-D twice (the first hands the answer over without
  a line break, the second ends the input) is taken, as a name, a menu answer or a feeding
  amount, and the game then ends at once, with status 0 and nothing more shown.
dumb: on a terminal that says it is dumb (TERM=dumb) the game plays and quits without ever
  sending an escape sequence.
hang_up: a terminal that hangs up while the game waits for the bear's name, in a game that
  ignores the hang-up signal (as under nohup), ends it with status 1 and the reason on
  standard error.

Needs nothing beyond Python's standard library.
"""

import os
import sys

from drivers import game_text
from drivers.pty_terminal import CLEAR, PtyTerminal
from drivers.waiting import wait_for

BEAR = "Bruno"
WELCOME = game_text.text("welcome")
REPORT_START = game_text.line("new_bear_report", 0)
REPORT_END = game_text.text("new_bear_report")[len(REPORT_START):]


def menu(day):
    return game_text.text("menu", day=day, name=BEAR)


def environment(terminal_type):
    return dict(os.environ, TERM=terminal_type)


def check(holds, failure):
    if not holds:
        raise AssertionError(failure)


def expect_after_clearing(terminal, text):
    before = terminal.expect(text)
    check(CLEAR in before, f"the screen was not cleared before {text!r}: {before!r}")


def expect_without_clearing(terminal, text):
    before = terminal.expect(text)
    check(CLEAR not in before, f"the screen was cleared before {text!r}: {before!r}")


def check_ended_at_once(terminal, how):
    """The game ends by itself after `how`, with status 0 and nothing more shown."""
    status = terminal.wait_for_end()
    check(status == 0, f"{how} ended the game with status {status}")
    check(terminal.after_expected() == "",
          f"the game showed more after {how}: {terminal.after_expected()!r}")


def prompts_and_clearing(game):
    with PtyTerminal(game, environment("xterm")) as terminal:
        terminal.expect(WELCOME)
        terminal.type(f"{BEAR}\n")
        terminal.expect(game_text.text("named", name=BEAR) + menu(1))

        terminal.type("6\n")
        expect_after_clearing(terminal, REPORT_START)
        terminal.expect(REPORT_END + menu(1))

        # Feed 2 berries and 1 fish, then examine, all typed ahead on one line.
        terminal.type("1 2 1 6\n")
        expect_after_clearing(terminal, game_text.line("berries_question", berries=10))
        expect_without_clearing(terminal, game_text.line("fish_question", fish=3))
        expect_without_clearing(terminal, game_text.text("grown", name=BEAR, size=9))
        terminal.expect(menu(2))
        expect_after_clearing(terminal, REPORT_START)
        terminal.expect(menu(2))

        terminal.type("\x04")
        check_ended_at_once(terminal, "Ctrl-D at the menu")


def answer_then_end(game):
    # Typed ahead, the answer cut short by the end, and what the answer shows.
    games = [
        ("", BEAR, game_text.text("named", name=BEAR) + menu(1)),
        (f"{BEAR}\n", "3", menu(2)),
        (f"{BEAR}\n1\n", "2", game_text.text("fish_question", fish=3)),
    ]
    for ahead, answer, shown in games:
        with PtyTerminal(game, environment("xterm")) as terminal:
            terminal.expect(WELCOME)
            terminal.type(f"{ahead}{answer}\x04\x04")
            terminal.expect(shown)
            check_ended_at_once(terminal, f"{answer!r} and Ctrl-D twice")


def dumb(game):
    with PtyTerminal(game, environment("dumb")) as terminal:
        terminal.expect(WELCOME)
        terminal.type(f"{BEAR}\n6\n0\n")
        terminal.expect(REPORT_START)
        status = terminal.wait_for_end()
        check(status == 0, f"the game quit with status {status}")
        check("\x1b" not in terminal.shown(),
              f"a dumb terminal was sent an escape sequence: {terminal.shown()!r}")


def hang_up(game):
    reading, writing = os.pipe()
    with os.fdopen(reading, encoding="utf-8", errors="replace") as errors:
        with PtyTerminal(game, environment("xterm"), stderr=writing,
                         survive_hangup=True) as terminal:
            os.close(writing)
            terminal.expect(WELCOME)
            # A terminal that hangs up before the game reads again just reads as ended; one
            # that hangs up while the game waits fails the read.
            wait_for("the game asleep, reading its terminal",
                     lambda: terminal.not_asleep_in_read() is None, 10,
                     seen=terminal.not_asleep_in_read)
            terminal.hang_up()
            status = terminal.wait_for_end()
        said = errors.read()
    check(status == 1, f"the game ended with status {status} after its terminal hung up")
    reason = game_text.text("read_failed", reason="Input/output error")
    check(said == reason, f"the game said {said!r} on standard error, not {reason!r}")


CASES = {
    "prompts_and_clearing": prompts_and_clearing,
    "answer_then_end": answer_then_end,
    "dumb": dumb,
    "hang_up": hang_up,
}


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(CASES)} GAME...")
    try:
        CASES[sys.argv[1]](sys.argv[2:])
    except AssertionError as failure:
        sys.exit(f"{sys.argv[1]}: {failure}")
    print(f"{sys.argv[1]}: passed")
