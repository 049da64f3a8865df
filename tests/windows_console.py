#!/usr/bin/env python3
"""Plays the Windows game at a real console: wine's, on a terminal that tmux keeps, and the
screen checked is the one it shows.

Usage: windows_console.py CASE WORK TMUX GAME...
  CASE   a case of CASES below
  WORK   a folder for this case's own files, made afresh
  TMUX   the tmux program
  GAME   the command that starts the game (after its emulator)

A game is played to its second day and ended: by 0 (game_quit), by Ctrl-Z then Enter, which
ends input at a Windows console (game_ctrl-z), or by closing the terminal at the menu
(game_hangup), when the game must say on standard error that it cannot read, and exit with
status 1; otherwise with status 0. Every prompt must be on screen before its answer is
typed; after a menu answer the screen must be cleared, with the action's text at the top and
not a fragment of what it showed before, and after a feeding amount not. No escape text may
show anywhere, and the raw output must not hold a terminal's clearing sequence: a console is
cleared through its own interface.

A naming case (name_...) only names the bear, and the name must come back exactly in the
greeting and in the menu; then 0 quits.
"""

import re
import sys
from dataclasses import dataclass

from drivers import game_text
from drivers.wine_console import FIRST_START_SECONDS, WineConsole

BEAR = "Bruno"
NAME_QUESTION = game_text.line("welcome")
MENU_END = game_text.line("menu", day=1, name=BEAR)


@dataclass
class Step:
    """What to type, then what must show, in order: each (text, whether at the top of the
    screen). With `whole`, the lines that the whole screen must hold after that, and nothing
    more: a screen cleared keeps not a fragment of what it showed before."""

    typed: str
    shows: list
    whole: list = None


# A menu answer clears the screen: its text is awaited at the top first, as the menu's last
# line was on screen already. Answers are typed ahead in one line to feed 2 berries and 1
# fish: the feeding question is at the top after the menu answer, and stays there after the
# amounts, which clear nothing.
GAME = [
    Step(BEAR, [(MENU_END, False)]),
    Step("6", [(game_text.line("new_bear_report", 0), True), (MENU_END, False)],
         whole=game_text.lines("new_bear_report") + game_text.lines("menu", day=1, name=BEAR)),
    Step("1 2 1", [(game_text.line("menu", 2, day=2, name=BEAR), False), (MENU_END, False),
                   (game_text.line("berries_question", berries=10), True)]),
]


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
    "game_ctrl-z": "ctrl-z",
    "game_hangup": "hangup",
    "name_latin": Naming("Zoë"),
    "name_macron": Naming("Ōkuma"),
    "name_cyrillic": Naming("Медведь"),
    "name_han": Naming("熊"),
    "name_nordic": Naming("Björn-Åke"),
    "name_emoji": Naming("🐻", to_file=True),
    "name_not_utf8": Naming("Zo\ufffd", piped=b"Zo\377\n"),
}


def play_and_end(console, ending):
    """Plays GAME, then ends the game by `ending`, and checks how it ended."""
    console.wait_for_text(NAME_QUESTION, seconds=FIRST_START_SECONDS)
    console.wait_until_console_reads()
    if ending == "ctrl-z":
        # Wine leaves the terminal's signal keys on, so the terminal would take Ctrl-Z as its
        # suspend key before wine's console saw it. At a Windows console it is an ordinary key.
        console.stty("susp", "undef")
    steps = GAME[:1] if ending == "hangup" else GAME
    for step in steps:
        console.type(step.typed)
        for text, at_top in step.shows:
            screen = console.wait_for_text(text, at_top)
        if step.whole is not None:
            expect_whole_screen(step.whole, screen)
    if ending == "hangup":
        expect_hangup_reported(console)
        return
    if ending == "ctrl-z":
        console.press("C-z", "Enter")
    else:
        console.type("0")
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
    """Names the bear, sees the name come back, and quits."""
    console.wait_for_text(NAME_QUESTION, seconds=FIRST_START_SECONDS)
    typed = naming.piped is None
    if typed:
        console.wait_until_console_reads()
        console.type(naming.name)
    named = game_text.line("named", name=naming.name)
    menu = game_text.lines("menu", day=1, name=naming.name)
    console.wait_for_text(f"\n{named}\n")
    console.wait_for_text("\n" + "\n".join(menu[-2:]))
    if typed:
        console.type("0")
    expect_status(console, 0)


def expect_status(console, expected):
    status = console.wait_for_exit()
    if status != expected:
        raise AssertionError(f"the game ended with status {status}, not {expected}")


def expect_whole_screen(lines, screen):
    """The screen holds `lines` from its top, and blank rows below them. (tmux leaves out the
    spaces at the end of a row.)"""
    expected = [line.rstrip(" ") for line in lines]
    if screen.rstrip("\n").split("\n") != expected:
        shown = "\n".join(expected)
        raise AssertionError(f"the screen holds more than the game wrote since it cleared it, "
                             f"which is:\n{shown}\n\nthe screen:\n{screen}")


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
