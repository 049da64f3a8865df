#!/usr/bin/env python3
"""Makes the README's picture of the game: the game plays at a pseudo-terminal, a player's
typing goes in, and the terminal's screen, at the moment the game waits for its next answer,
is drawn as an SVG of a terminal window.

Usage: docs/make_screenshot.py GAME OUTPUT.svg

The game fed here never reaches an attack roll (a name, a feeding, then the menu), so its
text does not depend on the clock, and the same game gives the same bytes on every run.
"""

import os
import sys
from xml.sax.saxutils import escape

from drivers import game_text
from drivers.pty_terminal import PtyTerminal
from drivers.waiting import WaitFailed

COLUMNS, ROWS = 80, 24
MENU_END = game_text.line("menu") + "\n"
# What the player types, each once the game has shown the text before it; the picture is
# taken at the last prompt, and 0 then quits.
DIALOGUE = [
    (game_text.line("welcome") + "\n", "Bruno"),
    (MENU_END, "1"),
    (" berries.\n", "4"),
    (" fish.\n", "2"),
    (MENU_END, None),
]
DEADLINE = 10  # seconds for the game to show each prompt

# The web page's colours and type.
BACKGROUND, FOREGROUND, CURSOR, BAR = "#1d1f21", "#e8e6e3", "#f0c674", "#2d3035"
FONT = "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace"
FONT_SIZE, CELL_WIDTH, LINE_HEIGHT, PADDING, BAR_HEIGHT = 14, 8.4, 18, 16, 28


def fail(message):
    raise SystemExit(f"make_screenshot.py: {message}")


def play(game):
    """Plays the dialogue; returns the screen at its last prompt."""
    environment = {"TERM": "xterm", "LC_ALL": "C", "PATH": "/usr/bin:/bin"}
    with PtyTerminal([game], environment, COLUMNS, ROWS) as terminal:
        try:
            for prompt, answer in DIALOGUE:
                terminal.wait_for_text(prompt, DEADLINE)
                if answer is not None:
                    terminal.type(answer + "\n")
            screen = terminal.screen()
            terminal.type("0\n")
            status = terminal.wait_for_end(DEADLINE)
        except (WaitFailed, ValueError) as failure:
            fail(str(failure))
    if status != 0:
        fail(f"the game ended with status {status}")
    return screen


def svg(screen):
    width = round(2 * PADDING + COLUMNS * CELL_WIDTH)
    rows = len(screen.rows)
    height = BAR_HEIGHT + 2 * PADDING + rows * LINE_HEIGHT
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">',
        f'<rect width="{width}" height="{height}" rx="8" fill="{BACKGROUND}"/>',
        f'<path d="M0 8a8 8 0 0 1 8-8h{width - 16}a8 8 0 0 1 8 8v{BAR_HEIGHT - 8}h-{width}z" '
        f'fill="{BAR}"/>',
    ]
    lines.append(f'<text x="{width // 2}" y="19" fill="{FOREGROUND}" font-family="system-ui, '
                 f'sans-serif" font-size="13" text-anchor="middle">tumblewood</text>')
    top = BAR_HEIGHT + PADDING
    cursor_x = PADDING + screen.column * CELL_WIDTH
    cursor_y = top + (rows - 1) * LINE_HEIGHT
    lines.append(f'<rect x="{cursor_x:g}" y="{cursor_y + 2}" width="{CELL_WIDTH:g}" '
                 f'height="{LINE_HEIGHT - 2}" fill="{CURSOR}"/>')
    lines.append(f'<g fill="{FOREGROUND}" font-family="{FONT}" font-size="{FONT_SIZE}" '
                 'xml:space="preserve">')
    for index, row in enumerate(screen.rows):
        if row:
            baseline = top + index * LINE_HEIGHT + FONT_SIZE
            lines.append(f'<text x="{PADDING}" y="{baseline}">{escape(row)}</text>')
    lines.append("</g>")
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        fail("usage: make_screenshot.py GAME OUTPUT.svg")
    game, output = sys.argv[1:]
    picture = svg(play(os.path.abspath(game)))
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(picture)


if __name__ == "__main__":
    main()
