"""Pastes a whole game into the site, in the engine that the command line names, with text
after its last answer: the game ends without reading that text, and the screen drops it too,
so that it shows neither after the game-over line nor in the next game."""

import sys

from selenium.webdriver.common.keys import Keys

from drivers import game_text
from drivers.browser import (Player, browser_test_arguments, has_line,
                             screenshot_after, site_in_browser, visit, without_blank_end)

ASKS_NAME = game_text.line("welcome")
QUIT_LINE = game_text.line("menu")
GAME_OVER = game_text.line("web_game_over")
LEFT_OVER = "abc"  # typed after the answer that ends the game

# A paste as the browser delivers one to the terminal: a paste event on its text box. Firefox
# fills a made paste event's clipboard from `dataType` and `data`, not from a DataTransfer.
PASTE_SCRIPT = """
const pasted = new DataTransfer();
pasted.setData('text/plain', arguments[0]);
document.activeElement.dispatchEvent(new ClipboardEvent('paste', {
  clipboardData: pasted, dataType: 'text/plain', data: arguments[0], bubbles: true,
  cancelable: true}));
"""


def play(browser, host):
    player = Player(browser)
    visit(browser, host, host.entry)
    player.wait_for("the game asks for a name", has_line(ASKS_NAME))

    browser.execute_script(PASTE_SCRIPT, f"Bruno\n0\n{LEFT_OVER}")
    shown = player.wait_for("the game-over line shows", has_line(GAME_OVER))
    assert not any(LEFT_OVER in row for row in shown), (
        f"text typed after the game's end is shown: {without_blank_end(shown)}")

    player.type(Keys.ENTER)
    player.wait_for("a new game asks for a name", has_line(ASKS_NAME))
    player.type("Zed")
    shown = player.wait_for("the typed name is echoed", lambda shown: "Zed" in "".join(shown))
    assert "Zed" in shown, f"the new game's name is not alone: {without_blank_end(shown)}"
    player.type(Keys.ENTER)
    shown = player.wait_for("the new game's menu shows", has_line(QUIT_LINE))
    assert game_text.line("named", name="Zed") in shown, (
        f"the game did not read Zed: {without_blank_end(shown)}")


def main():
    args = browser_test_arguments(__doc__, engines=True).parse_args()
    with site_in_browser(args) as (browser, host):
        with screenshot_after(browser, args.screenshots, f"{args.engine}-paste.png"):
            play(browser, host)
    print(f"{args.engine}: a pasted game's left-over text was dropped by the game and the "
          "screen alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
