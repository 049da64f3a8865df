"""Types answers into the built site as a player does, in the engine that the command line
names, and checks that what the screen shows before Enter is what the game reads after it:
names in scripts whose marks join the letter before them, with a soft hyphen or a bidi
isolate, an emoji typed key by key, each with a Backspace; a long name typed while the window
narrows or widens; and Ctrl+D at a question, which leaves the game as it was."""

import re
import sys

from site_tests import arguments, finish, site_in_browser

from drivers import game_text
from drivers.browser import GAME_OVER, has_line, without_blank_end

ASKS_NAME = game_text.line("welcome")
QUIT_LINE = game_text.line("menu")

WIDE, NARROW, MIDDLE = 1024, 300, 560  # window widths: 103, 32 and 55 columns or so

# Names typed, then a Backspace: the name as the screen shows it after that, which is the
# name the game must read. (Firefox types a character beyond the first plane as its two
# halves, one key press each; chromedriver types none.)
NAMES = [
    ("Myanmar marks", "ကင်က", "ကင်", None),
    ("a Myanmar name", "မောင်မောင်", "မောင်မော", None),
    ("a soft hyphen", "Bru\u00adno", "Bru\u00adn", None),
    ("a bidi isolate", "\u2066Bo\u2069", "\u2066Bo", None),
    ("an emoji of several people", "Bo\U0001f469\u200d\U0001f469\u200d\U0001f467", "Bo",
     {"firefox"}),
]

# Long names typed at one width, the window resized, and Backspace pressed: how many letters
# the screen and the game are left with.
RESIZES = [
    ("narrowed", WIDE, "a" * 150, NARROW, 2),
    ("widened", MIDDLE, "b" * 100, WIDE, 30),
]


def shown(rows):
    return "\n".join(without_blank_end(rows))


def next_game(player):
    """Quits the game that asks for a day, and starts another, which asks for a name."""
    player.type("0\n")
    over = player.end()
    assert over == GAME_OVER, f"the game ended with {over!r}"
    player.type("\n")
    player.wait_for("a new game asks for a name",
                    lambda rows: rows.count(ASKS_NAME) == 1 and rows[-1:] != [GAME_OVER]
                    and rows.index(ASKS_NAME) > rows.index(GAME_OVER))


def check_names(player, engine, problems):
    for what, typed, expected, engines in NAMES:
        if engines and engine not in engines:
            continue
        player.type(typed)
        player.wait_for(f"{what} is echoed", lambda rows, typed=typed: typed in rows)
        player.type("\b")
        taken = player.wait_for(f"the Backspace after {what} is taken",
                                lambda rows, typed=typed: typed not in rows)
        before = without_blank_end(taken)[-1:]
        player.type("\n")
        rows = player.wait_for("the menu shows", has_line(QUIT_LINE))
        if before != [expected] or game_text.line("named", name=expected) not in rows:
            problems.append(f"{what}: typed {typed!r} and Backspace, the screen showed {before}, "
                            f"and the game read what follows:\n{shown(rows)}")
        next_game(player)


# The terminal's lines, each row that the terminal wrapped joined to the row before it.
LINES_SCRIPT = """
const buffer = window.terminal.buffer.active;
const lines = [];
for (let i = 0; i < buffer.length; i++) {
  const line = buffer.getLine(i);
  if (line.isWrapped && lines.length > 0) {
    lines[lines.length - 1] += line.translateToString(true);
  } else {
    lines.push(line.translateToString(true));
  }
}
return lines;
"""


def letter_runs(player, letter):
    """The lengths of the runs of five or more of `letter` in the terminal's lines."""
    lines = player.script(LINES_SCRIPT)
    return [len(run) for line in lines for run in re.findall(f"{letter}{{5,}}", line)]


# Resolves, with the terminal's width in columns, once the page has drawn a frame and has
# refitted the terminal to the window and written out what that brought.
REFITTED = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => setTimeout(() => window.terminal.write('', () => {
  setTimeout(() => window.terminal.write('', () => done(window.terminal.cols)));
})));
"""


def resize_window(player, width):
    """Resizes the window to `width` pixels; the terminal's width in columns then."""
    player.resize(width, 768)
    return player.async_script(REFITTED, seconds=10)


def check_resizes(player, problems):
    for what, before, typed, after, backspaces in RESIZES:
        columns = resize_window(player, before)
        letter = typed[0]
        player.type(typed)
        player.wait_for("the long name is echoed",
                        lambda _: letter_runs(player, letter) == [len(typed)])
        assert resize_window(player, after) != columns, f"{after} px wide is {columns} columns too"
        player.type("\b" * backspaces)
        left = len(typed) - backspaces
        typing, shown_runs = player.screen(), letter_runs(player, letter)
        player.type("\n")
        player.wait_for("the menu shows", has_line(QUIT_LINE))
        read_runs = letter_runs(player, letter)[1:]
        if shown_runs != [left] or set(read_runs) != {left}:
            problems.append(
                f"typed {len(typed)} letters, the window {what} to {after} px, {backspaces} "
                f"Backspace presses: the screen showed {shown_runs} letters, and the game read "
                f"{read_runs}:\n{shown(typing)}")
        resize_window(player, WIDE)
        next_game(player)


def check_control_d(player, problems):
    """Ctrl+D at the berries question: the question still waits for its answer."""
    player.type("Bruno\n")
    player.wait_for("the menu shows", has_line(QUIT_LINE))
    player.type("1\n")
    berries = game_text.line("berries_question", berries=10)
    player.wait_for("feeding asks for berries", lambda rows: berries in " ".join(rows))
    player.type("\x04")  # Ctrl+D
    player.type("2\n")
    fish = game_text.line("fish_question", fish=3)
    try:
        player.wait_for("feeding asks for fish", lambda rows: fish in " ".join(rows))
    except AssertionError:
        problems.append("Ctrl+D at the berries question, then 2 and Enter: the screen shows\n"
                        + shown(player.screen()))


def main():
    args = arguments(__doc__, engines=True).parse_args()
    with site_in_browser(args) as (player, host):
        with player.screenshot_after(args.screenshots, f"{args.engine}-typing.png"):
            player.visit(host, host.entry)
            player.wait_for("the game asks for a name", has_line(ASKS_NAME))
            problems = []
            check_names(player, args.engine, problems)
            check_resizes(player, problems)
            check_control_d(player, problems)
    if problems:
        return finish(problems)
    print(f"{args.engine}: every name shown before Enter was the name the game read, at any "
          "width, and Ctrl+D left the game as it was")
    return 0


if __name__ == "__main__":
    sys.exit(main())
