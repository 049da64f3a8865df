"""The games that several tests play, read from tests/data/games.json and spelled in the
game's own words (game_text), and a player that plays one at any console through the
console's verbs (console).

A game is a list of steps, each a dict: `does` (what the player does), `type` (what is
typed, "\\n" being Enter; None where the game starts by itself) and `shows`: what the game
shows in answer, in order, as (whether the console is cleared first, the text)."""

import json
import os

from . import game_text

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "games.json")
with open(_FILE, encoding="utf-8") as _table:
    _TABLE = json.load(_table)

CLEAR = "clear"


def steps(game, ending=None, **values):
    """The steps of `game`, then of `ending` (quit, end_of_input) if given, with `values`
    ({name}, ...) in place of the game's own."""
    values = dict(_TABLE["values"], **values)
    return [_step(step, values) for step in _raw_steps(game)
            + ([_TABLE["endings"][ending]] if ending else [])]


def _raw_steps(game):
    row = _TABLE["games"][game]
    return (_raw_steps(row["after"]) if "after" in row else []) + row["steps"]


def _step(step, values):
    typed = step["type"]
    if typed is not None:
        typed = typed.replace("{name}", values["name"])
    return {"does": step["does"], "type": typed, "shows": _blocks(step["shows"], values)}


def _blocks(shows, values):
    """The texts shown, as (cleared first, text): texts that follow one another with no
    clearing between them make one text."""
    blocks = []
    clears = False
    for item in shows:
        if item == CLEAR:
            clears = True
            continue
        key, own = (item, {}) if isinstance(item, str) else next(iter(item.items()))
        text = game_text.text(key, **dict(values, **own))
        if blocks and not clears:
            blocks[-1][1] += text
        else:
            blocks.append([clears, text])
        clears = False
    return [tuple(block) for block in blocks]


def play(console, game_steps, check=None):
    """Plays the steps at `console`: types each, and expects what it shows in answer. For
    each text, `check(cleared, text, before)` (if given) says what is wrong, if anything,
    with what the console showed before it: `cleared` tells whether it should have been
    cleared. Fails naming the step."""
    for step in game_steps:
        typed = step["type"]
        if typed is not None:
            if "{end_of_input}" in typed:
                if console.END_OF_INPUT is None:
                    raise AssertionError(f"{step['does']}: this console has no end of input")
                typed = typed.replace("{end_of_input}", console.END_OF_INPUT)
            console.type(typed)
        for cleared, text in step["shows"]:
            try:
                before = console.expect(text)
                wrong = check(cleared, text, before) if check else None
            except AssertionError as failure:
                raise AssertionError(f"{step['does']}: {failure}") from None
            if wrong:
                raise AssertionError(f"{step['does']}: {wrong}")
