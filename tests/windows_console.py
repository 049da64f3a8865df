#!/usr/bin/env python3
"""Plays the Windows game at a real console: wine's, on a terminal that tmux keeps, and the
screen checked is the one it shows.

Usage: windows_console.py CASE WORK TMUX GAME...
  CASE   a case of CASES below
  WORK   a folder for this case's own files, made afresh
  TMUX   the tmux program
  GAME   the command that starts the game (after its emulator)

A game case plays the game examined_and_fed of tests/data/games.json and ends it: by 0
(game_quit), or by the end of input, Ctrl-Z then Enter at a Windows console (game_ctrl-z),
with status 0; or it only names the bear and closes the terminal at the menu (game_hangup),
when the game must say on standard error that it cannot read, and exit with status 1. Every
prompt must be on screen before its answer is typed; after a menu answer the screen must be
cleared, with the action's text at the top and not a fragment of what it showed before, and
after a feeding amount not. No escape text may show anywhere, and the raw output must not
hold a terminal's clearing sequence: a console is cleared through its own interface.

A naming case (name_...) plays the game named with its own name, which must come back
exactly in the greeting and in the menu; then 0 quits.
"""

import re
import sys
from dataclasses import dataclass

from drivers import game_text, games
from drivers.wine_console import WineConsole


@dataclass
class Naming:
    """A bear named `name`: typed, or with `piped` given, those bytes piped in and `name`
    what must show for them. With `to_file`, the game's output goes to a file, which is
    then the screen checked."""

    name: str
    to_file: bool = False
    piped: bytes = None


# A name typed in any script comes back as typed. Wine's console shows a character beyond
# the first plane as two U+FFFD, one for each UTF-16 half, so the emoji is looked for in the
# game's output, sent to a file, rather than on wine's screen. A name piped in that is not
# UTF-8 shows with U+FFFD in place of the broken byte, and the game goes on to its menu.
CASES = {
    "game_quit": "quit",
    "game_ctrl-z": "end_of_input",
    "game_hangup": "hangup",
    "name_latin": Naming("Zoë"),
    "name_macron": Naming("Ōkuma"),
    "name_cyrillic": Naming("Медведь"),
    "name_han": Naming("熊"),
    "name_nordic": Naming("Björn-Åke"),
    "name_emoji": Naming("🐻", to_file=True),
    "name_not_utf8": Naming("Zo\ufffd", piped=b"Zo\377\n"),
}


def clearing_amiss(console):
    """What is wrong, after a clearing, with the screen of `console`: the text that follows
    the clearing is at its top, and it holds nothing more. (tmux leaves out the spaces at the
    end of a row.)"""

    def amiss(cleared, text, before):
        if not cleared:
            return None
        if before:
            return f"{text.splitlines()[0]!r} is not at the top of the screen, below:\n{before}"
        screen = console.screen()
        if screen.rstrip("\n") != console.shown_as(text).rstrip("\n"):
            return (f"the screen holds more than the game wrote since it cleared it, which "
                    f"is:\n{text}\nthe screen:\n{screen}")
        return None

    return amiss


def play_and_end(console, ending):
    """Plays the game, then ends it by `ending`, and checks how it ended."""
    if ending == "hangup":
        games.play(console, games.steps("named"))
        expect_hangup_reported(console)
        return
    games.play(console, games.steps("examined_and_fed", ending), clearing_amiss(console))
    expect_status(console, 0)
    screen_and_history = console.screen_and_history()
    for text in ("[H", "[2J", "[3J", "\x1b"):
        expect_absent(text, "screen and its history", screen_and_history)
    for text in ("[2J", "[3J"):
        expect_absent(text, "raw output", console.raw_output())


def expect_hangup_reported(console):
    """Closes the terminal, after which the game must end with 1, saying why."""
    console.hang_up()
    expect_status(console, 1)
    error = console.errors()
    cannot_read = re.escape(game_text.line("read_failed", reason=""))
    if not re.fullmatch(cannot_read + r"[^\n]+\n", error):
        raise AssertionError(f"the game said on standard error:\n{error}")


def name_the_bear(console, naming):
    """Names the bear, sees the name come back, and quits; a name piped in is the game's
    whole input, whose end then ends the game."""
    typed = naming.piped is None
    played = games.steps("named", "quit" if typed else None, name=naming.name)
    if not typed:  # the name is in the pipe already
        played = [dict(step, type=None) for step in played]
    games.play(console, played)
    expect_status(console, 0)


def expect_status(console, expected):
    status = console.end()
    if status != expected:
        raise AssertionError(f"the game ended with status {status}, not {expected}")


def expect_absent(text, where, shown):
    if text in shown:
        raise AssertionError(f"{text!r} in the {where}:\n{shown}")


def main(case_name, work, tmux, *game):
    case = CASES[case_name]
    if isinstance(case, Naming):
        with WineConsole(tmux, work, game, input_bytes=case.piped,
                         output_to_file=case.to_file) as console:
            name_the_bear(console, case)
    else:
        with WineConsole(tmux, work, game, survive_hangup=case == "hangup") as console:
            play_and_end(console, case)


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(CASES)} WORK TMUX GAME...")
    try:
        main(*sys.argv[1:])
    except AssertionError as failure:
        sys.exit(f"{sys.argv[1]}: {failure}")
