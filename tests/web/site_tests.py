"""What the tests of the built site share: their command line, and the site served as a kind
of static host serves it (static_host) with a player in the engine that the command line
names (drivers.browser, drivers.firefox), given the paths that the engine needs."""

import argparse
import contextlib
import sys

from drivers.selenium_browsers import chromium, webkitgtk
from drivers.firefox import firefox
from drivers.static_host import MODES, hosted

ENGINES = ("chromium", "firefox", "webkitgtk")


def arguments(description, screenshots=True, engines=False):
    """The command line that every test of the site takes: the built site, Chromium and its
    driver, and where the screenshots go; with `engines`, the engine and the host's mode
    too, and where each engine's browser and driver are."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--site", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    if screenshots:
        parser.add_argument("--screenshots", required=True, help="folder for the screenshots")
    if engines:
        parser.add_argument("--engine", choices=ENGINES, default="chromium")
        parser.add_argument("--mode", choices=MODES, default="default", help="the host's")
        firefox_arguments(parser)
        parser.add_argument("--minibrowser",
                            default="/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
        parser.add_argument("--webkitdriver", default="/usr/bin/WebKitWebDriver")
    return parser


def firefox_arguments(parser):
    """Adds what Firefox's player needs: Firefox, node, and where puppeteer-core is; and the
    profile that Firefox has started on (web_firefox_profile makes it), to start on a copy
    of."""
    parser.add_argument("--firefox", default="/usr/bin/firefox-esr")
    parser.add_argument("--node", default="node")
    parser.add_argument("--node-modules", help="where puppeteer-core is installed")
    parser.add_argument("--firefox-profile", help="a profile that Firefox has started on")


def open_player(args, width=1024, height=768):
    """A player in the engine of `args.engine`, at the given size of window."""
    if args.engine == "firefox":
        return firefox(args.node, args.node_modules, args.firefox, width, height,
                       args.firefox_profile)
    if args.engine == "webkitgtk":
        return webkitgtk(args.minibrowser, args.webkitdriver, width, height)
    return chromium(args.chromium, args.chromedriver, width, height)


@contextlib.contextmanager
def site_in_browser(args, site=None, **size):
    """The site (`args.site`, or `site`) served as a host of `args.mode` serves it, and a
    player in the engine of `args.engine`: yields the player and the host."""
    with hosted(site or args.site, args.mode) as host, open_player(args, **size) as player:
        yield player, host


@contextlib.contextmanager
def site_in_chromium(args, **player):
    """The site of `args.site` served, and a player (`player=`, a class) in headless Chromium:
    yields the player and the host."""
    with hosted(args.site) as host, chromium(args.chromium, args.chromedriver,
                                              **player) as chromium_player:
        yield chromium_player, host


def finish(problems):
    """The exit status of a test that found `problems`, which it prints."""
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0
