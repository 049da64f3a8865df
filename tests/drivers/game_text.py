"""The game's words for the tests that drive the whole program, read from
tests/data/game_text.json, where each text is spelled once."""

import json
import os

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "game_text.json")
with open(_FILE, encoding="utf-8") as _text:
    _TEXTS = json.load(_text)


class _Unfilled(dict):
    """Values to fill in, which leave a place that none is given for as it is: the last line
    of the menu needs no name."""

    def __missing__(self, key):
        return "{" + key + "}"


def lines(key, **values):
    """The lines of text `key`, as the game writes them, with `values` filled in
    ({name}, {day}, ...)."""
    return [line.format_map(_Unfilled(values)) for line in _TEXTS[key]]


def text(key, line_end="\n", **values):
    """Text `key` as one string, each line ended by `line_end`."""
    return "".join(line + line_end for line in lines(key, **values))


def line(key, index=-1, **values):
    """One line of text `key`: the last one unless `index` says which."""
    return lines(key, **values)[index]


def first_sentence(key, index=0, **values):
    """The first sentence of one line of text `key`, its full stop kept: what a narrow
    terminal shows of a long line on its first row."""
    return line(key, index, **values).split(". ", 1)[0] + "."
