"""The browser: headless Chromium driven through Selenium for the tests of the built site and
the budget benchmark, the site served by static_host.py as static hosts serve it, and the
flags with which a Chromium with a window (for a screen reader) starts too. What the page's
terminal shows is read, typed into, and waited for. Needs Debian's chromium, chromium-driver
and python3-selenium (run with Debian's python)."""

import argparse
import contextlib
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service

from .static_host import hosted
from .waiting import wait_for

WAIT_SECONDS = 10  # for the page to show what is waited for

# Without these, Chromium on a machine with no network waits on its own services.
CHROMIUM_FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-dev-shm-usage",
]

# The rows that xterm.js draws, as text, trailing blanks dropped.
ROWS_SCRIPT = """
return Array.from(document.querySelectorAll('.xterm-rows > div'),
                  (row) => row.textContent.replace(/\\u00a0/g, ' ').trimEnd());
"""


def browser_test_arguments(description, screenshots=True):
    """The command line that every test of the site in Chromium takes: the built site, the
    browser and its driver, and where the screenshots go."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--site", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    if screenshots:
        parser.add_argument("--screenshots", required=True, help="folder for the screenshots")
    return parser


@contextlib.contextmanager
def chromium(binary, driver, width=1024, height=768):
    """Headless Chromium with a profile of its own, removed afterwards."""
    profile = tempfile.mkdtemp(prefix="tumblewood-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    for flag in CHROMIUM_FLAGS + [f"--user-data-dir={profile}", f"--window-size={width},{height}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})  # for console_errors
    browser = webdriver.Chrome(service=Service(driver), options=options)
    try:
        yield browser
    finally:
        browser.quit()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def site_in_chromium(args, **size):
    """The site of `args.site` served, and headless Chromium (`args.chromium`,
    `args.chromedriver`): yields the browser and the site's host."""
    with hosted(args.site) as host, chromium(args.chromium, args.chromedriver, **size) as browser:
        yield browser, host


@contextlib.contextmanager
def screenshot_after(browser, folder, name):
    """Saves a screenshot of the page as `name` in `folder` on leaving the block, whether
    what it holds passed or failed."""
    try:
        yield
    finally:
        browser.save_screenshot(os.path.join(folder, name))


def rows(browser):
    """What the terminal shows, one string per row."""
    return browser.execute_script(ROWS_SCRIPT)


class Player:
    """A player at the page's terminal: types at the keyboard and reads the rows."""

    def __init__(self, browser):
        self.browser = browser

    def type(self, keys):
        """Types into whatever has the focus, as a person at the keyboard does."""
        self.browser.switch_to.active_element.send_keys(keys)

    def wait_for(self, what, check, seconds=WAIT_SECONDS):
        """Waits until `check(rows)` holds; returns the rows. Fails with what the terminal
        shows otherwise."""
        shown = []

        def holds():
            shown[:] = rows(self.browser)
            return check(shown)

        wait_for(what, holds, seconds, seen=lambda: without_blank_end(shown))
        return shown


def without_blank_end(shown):
    """The rows shown, but for the blank ones below the last that holds text."""
    while shown and not shown[-1]:
        shown = shown[:-1]
    return shown


def has_line(text):
    """A check that the terminal shows `text` as a whole row."""
    return lambda shown: text in shown


def finish(problems):
    """The exit status of a test that found `problems`, which it prints."""
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


def console_errors(browser):
    """The errors that the page's console has logged since this was last called."""
    return [entry["message"] for entry in browser.get_log("browser") if entry["level"] == "SEVERE"]


# Resolves once the page's service worker has taken over, with the worker's state.
WORKER_ACTIVE = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then((registration) => {
  const worker = registration.active;
  if (worker.state === 'activated') {
    done(worker.state);
  } else {
    worker.addEventListener('statechange', () => done(worker.state));
  }
});
"""


def service_worker_state(browser, seconds=20):
    """Waits for the page's service worker to take over; returns its state, which is
    'activated' once it has, or says how long it was waited for."""
    browser.set_script_timeout(seconds)
    try:
        return browser.execute_async_script(WORKER_ACTIVE)
    except TimeoutException:
        return f"not active after {seconds} s"


# The content note, written once for every place that offers the game.
CONTENT_NOTE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                                 "content_note.txt")

# The note's element as the page shows it: its text, whether it is drawn, in the window and
# uncovered, and where it stands.
CONTENT_NOTE_SCRIPT = """
const note = document.getElementById('content-note');
if (!note) {
  return null;
}
const box = note.getBoundingClientRect();
const middle = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
return {
  text: note.innerText,
  drawn: note.checkVisibility({opacityProperty: true, visibilityProperty: true}),
  inWindow: box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight
    && box.right <= window.innerWidth && box.height > 0,
  uncovered: note.contains(middle),
  inHeader: !!note.closest('header') && !!note.parentElement.querySelector('h1'),
  spoken: !!note.closest('[aria-live]'),
};
"""


def check_content_note(browser):
    """The page shows the content note whole, in the window beside the heading, uncovered,
    and outside the live region, whose first words stay the game's."""
    with open(CONTENT_NOTE_FILE, encoding="utf-8") as file:
        expected = file.read().strip()
    note = browser.execute_script(CONTENT_NOTE_SCRIPT)
    assert note is not None, "the page has no content note"
    assert " ".join(note["text"].split()) == expected, f"the content note says {note['text']!r}"
    faults = [fault for fault, holds in (
        ("not drawn", note["drawn"]), ("not all in the window", note["inWindow"]),
        ("covered", note["uncovered"]), ("not beside the heading", note["inHeader"]),
        ("in the live region", not note["spoken"])) if not holds]
    size = browser.execute_script("return [window.innerWidth, window.innerHeight]")
    assert not faults, f"at {size[0]}x{size[1]} the content note is {', '.join(faults)}"
