"""Plays the built site as a player would, in the engine and behind the kind of host that
the command line names: the game examined of tests/data/games.json, quit, and a new game
named, each answer checked against what the terminal shows, and saves a screenshot of the
end. In another site's frame, the game takes the keys after a click."""

import sys

from content_note import check_content_note
from site_tests import arguments, site_in_browser

from drivers import games
from drivers.browser import GAME_OVER
from drivers.waiting import wait_for


def check_page(player):
    title = player.script("return document.title")
    assert title == "Tumblewood", title
    headings = player.script("return document.querySelectorAll('h1').length")
    assert headings == 1, f"{headings} headings"
    focused = player.script("return document.activeElement.className")
    assert "xterm-helper-textarea" in focused, f"the focus is on '{focused}'"
    assert player.script("return !!document.querySelector('.xterm-accessibility')"), (
        "screen-reader mode is off"
    )
    # With a mouse, no keys to tap; the terminal has the keyboard, so no hint to tap it.
    shown = player.script(
        "return ['keys', 'hint'].filter((id) => document.getElementById(id).checkVisibility())")
    assert shown == [], f"shown without a touch screen: {shown}"
    check_content_note(player)


def play_checked(player, steps):
    """Plays `steps`, checking each text shown: a menu answer clears the screen before the
    action's text, which then starts at the top; any other text follows the answer that it
    answers, as the terminal echoed it."""
    for step in steps:
        typed = (step["type"] or "").strip("\n")

        def amiss(cleared, text, before, typed=typed):
            if cleared:
                return f"the screen was not cleared before {text.splitlines()[0]!r}: {before!r}" \
                    if before else None
            if before.strip("\n") != typed:
                return f"{text.splitlines()[0]!r} followed {before!r}, not the answer {typed!r}"
            return None

        games.play(player, [step], amiss)


def play(player, host):
    player.visit(host, host.entry)
    steps = games.steps("examined", "quit")
    play_checked(player, steps[:1])
    check_page(player)
    play_checked(player, steps[1:])

    over = player.end()
    assert over == GAME_OVER, f"the game ended with {over!r}"
    top = player.screen()[0]
    assert top == GAME_OVER, f"the game-over line is not alone on the cleared screen: {top!r}"

    player.type("\n")  # a new game starts below the game-over line, and starts anew
    play_checked(player, games.steps("named", name="Ursa"))


def check_requests_stay(player, site):
    requested = player.script(
        "return performance.getEntriesByType('resource').map((entry) => entry.name)")
    elsewhere = [address for address in requested if not address.startswith(site)]
    assert not elsewhere, f"requests left the site: {elsewhere}"


# Whether the terminal fits a phone's width: nothing sticks out to the side.
FITS = ("return document.querySelector('.xterm-screen').getBoundingClientRect().right"
        " <= window.innerWidth && document.documentElement.scrollWidth <= window.innerWidth")


def check_phone_width(player):
    """At a phone's width the terminal refits: nothing sticks out to the side, and the text
    keeps a legible size. Chromium plays a phone; the others take a window that narrow."""
    if player.engine == "chromium":
        player.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
    else:
        player.resize(390, 844)
    wait_for("the terminal to fit a phone's width", lambda: player.script(FITS), 10)
    row_height = player.script(
        "return document.querySelector('.xterm-rows > div').getBoundingClientRect().height")
    assert row_height >= 14, f"rows {row_height}px high at a phone's width"


def main():
    args = arguments(__doc__, engines=True).parse_args()
    shots = f"{args.engine}-{args.mode}"

    with site_in_browser(args) as (player, host):
        with player.screenshot_after(args.screenshots, f"{shots}-game.png"):
            play(player, host)
            check_requests_stay(player, host.address)
        if not host.framed:  # a frame's width is the portal's to choose
            with player.screenshot_after(args.screenshots, f"{shots}-phone.png"):
                check_phone_width(player)
    print(f"played a whole game and started another in {args.engine}, {args.mode} host")
    return 0


if __name__ == "__main__":
    sys.exit(main())
