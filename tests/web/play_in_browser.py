"""Plays the built site as a player would, in the engine and behind the kind of host that
the command line names, reading what the terminal shows after each answer, and saves a
screenshot of the end. In another site's frame, the game takes the keys after a click."""

import sys

from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from drivers import game_text
from drivers.browser import (Player, browser_test_arguments,
                             check_content_note, has_line, screenshot_after,
                             site_in_browser, visit)

WELCOME = game_text.line("welcome", 0).strip()
ASKS_NAME = game_text.line("welcome")
QUIT_LINE = game_text.line("menu")
REPORT_TOP = game_text.first_sentence("new_bear_report")
GAME_OVER = game_text.line("web_game_over")


def menu_line(index, name):
    """A line of the menu on the first day of a bear called `name`."""
    return game_text.line("menu", index, name=name, day=1)


def check_page(browser):
    title = browser.execute_script("return document.title")
    assert title == "Tumblewood", title
    headings = browser.execute_script("return document.querySelectorAll('h1').length")
    assert headings == 1, f"{headings} headings"
    focused = browser.execute_script("return document.activeElement.className")
    assert "xterm-helper-textarea" in focused, f"the focus is on '{focused}'"
    assert browser.execute_script("return !!document.querySelector('.xterm-accessibility')"), (
        "screen-reader mode is off"
    )
    # With a mouse, no keys to tap; the terminal has the keyboard, so no hint to tap it.
    shown = browser.execute_script(
        "return ['keys', 'hint'].filter((id) => document.getElementById(id).checkVisibility())")
    assert shown == [], f"shown without a touch screen: {shown}"
    check_content_note(browser)


def play(browser, host):
    player = Player(browser)
    visit(browser, host, host.entry)
    player.wait_for("the welcome shows", lambda shown: WELCOME in shown and ASKS_NAME in shown)
    check_page(browser)

    player.type("Bruno")
    player.wait_for("the typed name is echoed", has_line("Bruno"))
    player.type(Keys.ENTER)
    shown = player.wait_for("the menu shows", has_line(QUIT_LINE))
    assert game_text.line("named", name="Bruno") in shown, shown
    assert menu_line(2, "Bruno") in shown and menu_line(-2, "Bruno") in shown, shown

    player.type("6" + Keys.ENTER)
    shown = player.wait_for("the report shows", lambda shown: shown[0].startswith(REPORT_TOP))
    assert WELCOME not in shown, "the screen was not cleared before the report"
    player.wait_for("the menu follows the report", has_line(QUIT_LINE))

    player.type("0" + Keys.ENTER)
    shown = player.wait_for("the game-over line shows", has_line(GAME_OVER))
    assert shown[0] == GAME_OVER, "the game-over line is not alone on the cleared screen"

    player.type(Keys.ENTER)
    player.wait_for("a new game starts", lambda shown: shown.count(WELCOME) == 1
                    and shown.index(WELCOME) > shown.index(GAME_OVER))
    player.type("Ursa" + Keys.ENTER)
    shown = player.wait_for("the new game asks for a day", has_line(QUIT_LINE))
    assert menu_line(2, "Ursa") in shown and menu_line(-2, "Ursa") in shown, (
        "the new game did not start anew")


def check_requests_stay(browser, site):
    requested = browser.execute_script(
        "return performance.getEntriesByType('resource').map((entry) => entry.name)")
    elsewhere = [address for address in requested if not address.startswith(site)]
    assert not elsewhere, f"requests left the site: {elsewhere}"


def check_phone_width(browser):
    """At a phone's width the terminal refits: nothing sticks out to the side, and the text
    keeps a legible size. Chromium plays a phone; the others take a window that narrow."""
    if browser.engine == "chromium":
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
    else:
        browser.set_window_size(390, 844)
    WebDriverWait(browser, 10).until(lambda browser: browser.execute_script(
        "return document.querySelector('.xterm-screen').getBoundingClientRect().right"
        " <= window.innerWidth && document.documentElement.scrollWidth <= window.innerWidth"))
    row_height = browser.execute_script(
        "return document.querySelector('.xterm-rows > div').getBoundingClientRect().height")
    assert row_height >= 14, f"rows {row_height}px high at a phone's width"


def main():
    parser = browser_test_arguments(__doc__, engines=True)
    args = parser.parse_args()
    shots = f"{args.engine}-{args.mode}"

    with site_in_browser(args) as (browser, host):
        with screenshot_after(browser, args.screenshots, f"{shots}-game.png"):
            play(browser, host)
            check_requests_stay(browser, host.address)
        if not host.framed:  # a frame's width is the portal's to choose
            with screenshot_after(browser, args.screenshots, f"{shots}-phone.png"):
                check_phone_width(browser)
    print(f"played a whole game and started another in {args.engine}, {args.mode} host")
    return 0


if __name__ == "__main__":
    sys.exit(main())
