"""Pastes a whole game into the site, in the engine that the command line names, with text
after its last answer: the game ends without reading that text, and the screen drops it too,
so that it shows neither after the game-over line nor in the next game."""

import sys

from site_tests import arguments, site_in_browser

from drivers import game_text
from drivers.browser import GAME_OVER, without_blank_end

ASKS_NAME = game_text.line("welcome")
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


def play(player, host):
    player.visit(host, host.entry)
    player.expect(game_text.text("welcome"))

    player.script(PASTE_SCRIPT, f"Bruno\n0\n{LEFT_OVER}")
    over = player.end()
    assert over == GAME_OVER, f"the pasted game ended with {over!r}"
    shown = player.screen()
    assert not any(LEFT_OVER in row for row in shown), (
        f"text typed after the game's end is shown: {without_blank_end(shown)}")

    player.type("\n")
    player.expect(ASKS_NAME)
    player.type("Zed")
    shown = player.wait_for("the typed name is echoed", lambda shown: "Zed" in "".join(shown))
    assert "Zed" in shown, f"the new game's name is not alone: {without_blank_end(shown)}"
    player.type("\n")
    player.expect(game_text.text("named", name="Zed") + game_text.text("menu", name="Zed", day=1))


def main():
    args = arguments(__doc__, engines=True).parse_args()
    with site_in_browser(args) as (player, host):
        with player.screenshot_after(args.screenshots, f"{args.engine}-paste.png"):
            play(player, host)
    print(f"{args.engine}: a pasted game's left-over text was dropped by the game and the "
          "screen alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
