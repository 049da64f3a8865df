"""The browser: the engine a test names, driven as WebDriver drives it, for the tests of the
built site and the budget benchmark, the site served by static_host.py as a kind of static
host serves it; and the flags with which a Chromium with a window (for a screen reader)
starts too. What the page's terminal shows is read, typed into, and waited for.

The engines are rows of one table: headless Chromium through chromedriver, WebKitGTK's
MiniBrowser through WebKitWebDriver on an Xvfb of its own, both with Selenium; and headless
Firefox over WebDriver BiDi, through puppeteer-core (firefox_bidi.mjs), behind the part of
Selenium's interface that the tests use. Needs Debian's chromium, chromium-driver,
python3-selenium (run with Debian's python), firefox-esr, webkit2gtk-driver and xvfb, and
node with the site's dev dependencies installed."""

import argparse
import contextlib
import json
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions

from . import processes, x_display
from .static_host import MODES, hosted
from .waiting import wait_for

WAIT_SECONDS = 10  # for the page to show what is waited for
START_SECONDS = 60  # for a browser and its driver to come up
COMMAND_SECONDS = 60  # for one command to Firefox's driver
ENGINES = ("chromium", "firefox", "webkitgtk")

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


def browser_test_arguments(description, screenshots=True, engines=False):
    """The command line that every test of the site takes: the built site, the browser and
    its driver, and where the screenshots go; with `engines`, the engine and the host's mode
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
        parser.add_argument("--firefox", default="/usr/bin/firefox-esr")
        parser.add_argument("--node", default="node")
        parser.add_argument("--node-modules", help="where puppeteer-core is installed")
        parser.add_argument("--minibrowser",
                            default="/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
        parser.add_argument("--webkitdriver", default="/usr/bin/WebKitWebDriver")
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
    browser.engine = "chromium"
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


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@contextlib.contextmanager
def webkitgtk(minibrowser, driver, width=1024, height=768):
    """WebKitGTK's MiniBrowser, on an Xvfb of its own, through WebKitWebDriver."""
    with x_display.XDisplay() as display, processes.Children() as children:
        port = free_port()
        children.start([driver, f"--port={port}"], env=display.environment,
                       stdout=subprocess.DEVNULL)
        address = f"http://127.0.0.1:{port}"
        wait_for("WebKitWebDriver to listen", lambda: connectable(port), START_SECONDS)
        options = WebKitGTKOptions()
        options.binary_location = minibrowser
        options.add_argument("--automation")
        browser = webdriver.Remote(command_executor=address, options=options)
        browser.engine = "webkitgtk"
        try:
            browser.set_window_rect(0, 0, width, height)
            yield browser
        finally:
            browser.quit()


def connectable(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


class BrowserFailed(AssertionError):
    """A command that the browser's driver could not carry out, with what it said."""


class FirefoxOverBidi:
    """Headless Firefox, driven over WebDriver BiDi by firefox_bidi.mjs, behind the part of
    Selenium's WebDriver that the tests use."""

    engine = "firefox"

    def __init__(self, node, modules, firefox, width, height):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_bidi.mjs")
        self.process = processes.start([node, script, modules, firefox, str(width),
                                        str(height)], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        self.switch_to = FirefoxSwitch(self)
        self.script_seconds = 30

    def send(self, command, seconds=COMMAND_SECONDS, **parameters):
        self.process.stdin.write(json.dumps({"command": command, **parameters}) + "\n")
        self.process.stdin.flush()
        if not select.select([self.process.stdout], [], [], seconds)[0]:
            raise BrowserFailed(f"Firefox's driver did not answer {command} within {seconds} s")
        line = self.process.stdout.readline()
        if not line:
            raise BrowserFailed(f"Firefox's driver ended ({self.process.poll()}) at {command}")
        answer = json.loads(line)
        if "error" in answer:
            if "script timeout" in answer["error"]:
                raise TimeoutException(answer["error"])
            raise BrowserFailed(f"Firefox: {answer['error']}")
        return answer["value"]

    def get(self, url):
        self.send("get", url=url)

    def refresh(self):
        self.send("refresh")

    def execute_script(self, body, *args):
        return self.send("script", body=body, args=list(args), isAsync=False)

    def set_script_timeout(self, seconds):
        self.script_seconds = seconds
        self.send("scriptTimeout", limit=seconds)

    def execute_async_script(self, body, *args):
        return self.send("script", seconds=self.script_seconds + COMMAND_SECONDS, body=body,
                         args=list(args), isAsync=True)

    def find_element(self, by, value):
        assert by == By.CSS_SELECTOR, f"Firefox's driver finds elements by CSS only, not {by}"
        return FirefoxElement(self, value)

    def set_window_size(self, width, height):
        self.send("viewport", width=width, height=height)

    def save_screenshot(self, path):
        self.send("screenshot", path=path)

    def get_log(self, kind):
        assert kind == "browser", kind
        return [{"level": "SEVERE", "message": text} for text in self.send("errors")]

    def quit(self):
        with contextlib.suppress(OSError, ValueError):
            self.process.stdin.write(json.dumps({"command": "quit"}) + "\n")
            self.process.stdin.close()
        try:
            self.process.wait(START_SECONDS)
        except subprocess.TimeoutExpired:
            pass
        processes.end_group(self.process)


class FirefoxElement:
    def __init__(self, browser, selector):
        self.browser = browser
        self.selector = selector

    def click(self):
        self.browser.send("click", selector=self.selector)


class FirefoxSwitch:
    """Selenium's switch_to: into a frame, out of it, and the element with the focus."""

    def __init__(self, browser):
        self.browser = browser
        self.active_element = FirefoxFocus(browser)

    def frame(self, element):
        self.browser.send("frame", selector=element.selector)

    def default_content(self):
        self.browser.send("frame", selector=None)


class FirefoxFocus:
    def __init__(self, browser):
        self.browser = browser

    def send_keys(self, keys):
        self.browser.send("keys", text=keys)


@contextlib.contextmanager
def firefox(node, modules, binary, width=1024, height=768):
    """Headless Firefox with a profile of its own, removed afterwards."""
    browser = FirefoxOverBidi(node, modules, binary, width, height)
    try:
        yield browser
    finally:
        browser.quit()


def open_browser(args, width=1024, height=768):
    """The browser of `args.engine`, at the given size of window."""
    if args.engine == "firefox":
        return firefox(args.node, args.node_modules, args.firefox, width, height)
    if args.engine == "webkitgtk":
        return webkitgtk(args.minibrowser, args.webkitdriver, width, height)
    return chromium(args.chromium, args.chromedriver, width, height)


@contextlib.contextmanager
def site_in_browser(args, **size):
    """The site of `args.site` served as a host of `args.mode` serves it, and the browser of
    `args.engine`: yields the browser and the host."""
    with hosted(args.site, args.mode) as host, open_browser(args, **size) as browser:
        yield browser, host


def visit(browser, host, address=None):
    """Opens `address` (the host's address for a return visit, by default) as a player does.
    When the game is in another site's frame, clicks into the frame once the game is there,
    which gives it the keys, and works in the frame from then on."""
    address = address or host.revisit
    browser.get(address)
    if host.framed and address == host.revisit:
        enter_frame(browser)


def reload(browser, host):
    """Reloads the page, as a player does, and goes back into the game's frame if it has one."""
    browser.refresh()
    if host.framed:
        enter_frame(browser)


GAME_READY = "return !!document.querySelector('.xterm-helper-textarea')"
SHOWN = "return [document.title, document.body ? document.body.innerText : '']"
SHOWN_LINES = 4  # of a page that is not the game, for a failure to quote


def shown_instead(browser):
    """What the page (or the game's frame) shows, for a failure to say: the engine, the
    page's title and its first lines, as an error page gives them."""
    try:
        title, text = browser.execute_script(SHOWN)
    except Exception as error:
        return f"in {browser.engine}, a page that runs no script ({str(error).strip()[:200]})"
    lines = [line.strip() for line in text.splitlines() if line.strip()][:SHOWN_LINES]
    return f"in {browser.engine} a page titled {title!r} that says {' | '.join(lines)!r}"


def enter_frame(browser):
    frame = browser.find_element(By.CSS_SELECTOR, "iframe")
    browser.switch_to.frame(frame)
    wait_for("the game's terminal in the frame", lambda: browser.execute_script(GAME_READY),
             WAIT_SECONDS, seen=lambda: f"{shown_instead(browser)}, with no terminal")
    browser.switch_to.default_content()
    frame.click()
    browser.switch_to.frame(frame)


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
        if self.browser.engine == "webkitgtk":
            # WebKitWebDriver loses the focused element of a frame; the keyboard does not.
            ActionChains(self.browser).send_keys(keys).perform()
        else:
            self.browser.switch_to.active_element.send_keys(keys)

    def rows(self):
        """What the terminal shows now, one string per row."""
        return rows(self.browser)

    def type_with_control(self, key):
        """Presses `key` with Ctrl held down."""
        if self.browser.engine == "firefox":
            self.browser.switch_to.active_element.send_keys(Keys.CONTROL + key)
        else:
            (ActionChains(self.browser).key_down(Keys.CONTROL).send_keys(key)
             .key_up(Keys.CONTROL).perform())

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
    """The errors that the page's console has logged since this was last called. WebKitGTK's
    driver keeps no log of the console: there, none are seen."""
    if browser.engine == "webkitgtk":
        return []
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
