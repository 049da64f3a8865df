"""The drivers that every test of the whole game uses, one per kind of console: a
pseudo-terminal (pty_terminal), wine's console in a tmux pane (wine_console), an X terminal
emulator typed into with xdotool (x_terminal, on a display of its own from x_display) and a
player at a web page in each browser engine (browser, selenium_browsers and firefox, with
static_host, which serves the site as static hosts do). All of them speak one vocabulary
(console: type, expect, screen, end), through which any of them plays the games that several
tests play (games, from tests/data/games.json).
Each one waits in one bounded way (waiting), ends what it started (processes), and takes the
game's words from tests/data/game_text.json (game_text). Tests import the drivers; the
drivers import nothing of the tests."""
