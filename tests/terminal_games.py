#!/usr/bin/env python3
"""Plays the real game at a pseudo-terminal, as a player at a text console meets it.

Usage: terminal_games.py CASE GAME...
  CASE   a case of CASES below
  GAME   the command that starts the game (after its emulator, if it has one)

prompts_and_clearing: the game examined_and_fed of tests/data/games.json: each prompt shows
  before the game waits for its answer; a menu answer clears the screen before the action's
  text, a name or a feeding amount clears nothing; answers typed ahead on one line are taken
  in turn; Ctrl-D at the menu ends the game at once, with status 0 and nothing more shown.
answer_then_end: an answer followed by Ctrl-D twice (the first hands the answer over without
  a line break, the second ends the input) is taken, as a name, a menu answer or a feeding
  amount, and the game then ends at once, with status 0 and nothing more shown.
dumb: on a terminal that says it is dumb (TERM=dumb) the game examined plays and quits
  without ever sending an escape sequence.
hang_up: a terminal that hangs up while the game waits for the bear's name, in a game that
  ignores the hang-up signal (as under nohup), ends it with status 1 and the reason on
  standard error.

Needs nothing beyond Python's standard library.
"""

import os
import re
import sys

from drivers import game_text, games
from drivers.pty_terminal import CLEAR, PtyTerminal
from drivers.waiting import wait_for

BEAR = "Bruno"
WELCOME = game_text.text("welcome")


def menu(day):
    return game_text.text("menu", day=day, name=BEAR)


def environment(terminal_type):
    return dict(os.environ, TERM=terminal_type)


def check(holds, failure):
    if not holds:
        raise AssertionError(failure)


def clearing_amiss(cleared, text, before):
    """What is wrong with the clearing before `text`: a menu answer clears the screen, a
    feeding amount or a name does not."""
    if cleared != (CLEAR in before):
        return (f"the screen was {'not ' if cleared else ''}cleared before "
                f"{text.splitlines()[0]!r}: {before!r}")
    return None


def check_ended_at_once(terminal, how):
    """The game ends by itself after `how`, with status 0 and nothing more shown."""
    status = terminal.end()
    check(status == 0, f"{how} ended the game with status {status}")
    check(terminal.after_expected() == "",
          f"the game showed more after {how}: {terminal.after_expected()!r}")


def prompts_and_clearing(game):
    with PtyTerminal(game, environment("xterm")) as terminal:
        games.play(terminal, games.steps("examined_and_fed", "end_of_input", name=BEAR),
                   clearing_amiss)
        check_ended_at_once(terminal, "Ctrl-D at the menu")


# The last line of the summary that shows when the bear attacks, after which the game reads
# one last input.
LAST_SUMMARY_LINE = re.compile(
    re.escape(game_text.text("score", "\r\n")).replace(re.escape("{score}"), "-?[0-9]+") + "$")
PETTED = None  # what a pet shows: it is a risky action, decided by the clock's seed


def answer_then_end(game):
    # Typed ahead, the answer cut short by the end, and what the answer shows.
    cases = [
        ("", BEAR, game_text.text("named", name=BEAR) + menu(1)),
        (f"{BEAR}\n", "3", PETTED),
        (f"{BEAR}\n1\n", "2", game_text.text("fish_question", fish=3)),
    ]
    for ahead, answer, shown in cases:
        how = f"{answer!r} and Ctrl-D twice"
        with PtyTerminal(game, environment("xterm")) as terminal:
            terminal.expect(WELCOME)
            terminal.type(f"{ahead}{answer}\x04\x04")
            if shown is not PETTED:
                terminal.expect(shown)
                check_ended_at_once(terminal, how)
                continue
            # The screen is cleared, and the bear petted, day 2's menu last; or it attacks,
            # its summary last. Either way the input's end then ends the game.
            status = terminal.end()
            check(status == 0, f"{how} ended the game with status {status}")
            action = terminal.after_expected()
            check(CLEAR in action and (action.endswith(terminal.shown_as(menu(2)))
                                       or LAST_SUMMARY_LINE.search(action)),
                  f"after {how}, the game showed neither day 2's menu nor an attack's summary "
                  f"last: {action!r}")


def dumb(game):
    with PtyTerminal(game, environment("dumb")) as terminal:
        games.play(terminal, games.steps("examined", "quit"))
        status = terminal.end()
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
            status = terminal.end()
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
