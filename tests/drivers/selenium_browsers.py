"""Chromium and WebKitGTK, each a browser that Selenium drives, and a player in it
(browser.Player): headless Chromium through chromedriver, and WebKitGTK's MiniBrowser through
WebKitWebDriver on an Xvfb of its own. Also the flags with which the tests' Chromium starts,
for a Chromium that Selenium does not drive (Lighthouse's, a screen reader's). Needs Debian's
chromium, chromium-driver, python3-selenium (run with Debian's python), webkit2gtk-driver and
xvfb."""

import contextlib
import shutil
import socket
import subprocess
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions

from . import processes, x_display
from .browser import SCRIPT_SECONDS, START_SECONDS, Player, ScriptTimedOut
from .waiting import wait_for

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


class SeleniumPlayer(Player):
    """A player in an engine that Selenium drives (`driver`, its WebDriver): Chromium or
    WebKitGTK. Chromium's own commands (execute_cdp_cmd) are the driver's."""

    def __init__(self, driver, engine):
        self.driver, self.engine = driver, engine

    def _press(self, pieces):
        for piece in pieces:
            if piece[0] == "Control":
                (ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(piece[1])
                 .key_up(Keys.CONTROL).perform())
                continue
            typed = piece[1] if piece[0] == "text" else getattr(Keys, piece[0].upper())
            if self.engine == "webkitgtk":
                # WebKitWebDriver loses the focused element of a frame; the keyboard does not.
                ActionChains(self.driver).send_keys(typed).perform()
            else:
                self.driver.switch_to.active_element.send_keys(typed)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def async_script(self, body, *args, seconds=SCRIPT_SECONDS):
        self.driver.set_script_timeout(seconds)
        try:
            return self.driver.execute_async_script(body, *args)
        except TimeoutException as error:
            raise ScriptTimedOut(f"a script gave no answer within {seconds} s") from error

    def open(self, address):
        self.driver.get(address)

    def refresh(self):
        self.driver.refresh()

    def resize(self, width, height):
        self.driver.set_window_size(width, height)

    def save_screenshot(self, path):
        self.driver.save_screenshot(path)

    def console_errors(self):
        """WebKitGTK's driver keeps no log of the console: there, none are seen."""
        if self.engine == "webkitgtk":
            return []
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def _into_frame(self, selector):
        if selector is None:
            self.driver.switch_to.default_content()
        else:
            self.driver.switch_to.frame(self.driver.find_element(By.CSS_SELECTOR, selector))

    def _click(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).click()


@contextlib.contextmanager
def chromium(binary, driver, width=1024, height=768, player=SeleniumPlayer):
    """Headless Chromium (`binary`, through chromedriver at `driver`) with a profile of its
    own, removed afterwards: yields a `player` in it."""
    profile = tempfile.mkdtemp(prefix="tumblewood-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    for flag in CHROMIUM_FLAGS + [f"--user-data-dir={profile}", f"--window-size={width},{height}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})  # for console_errors
    session = webdriver.Chrome(service=Service(driver), options=options)
    try:
        yield player(session, "chromium")
    finally:
        session.quit()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def webkitgtk(minibrowser, driver, width=1024, height=768):
    """WebKitGTK's MiniBrowser, on an Xvfb of its own, through WebKitWebDriver at `driver`:
    yields a player in it."""
    with x_display.XDisplay() as display, processes.Children() as children:
        port = free_port()
        children.start([driver, f"--port={port}"], env=display.environment,
                       stdout=subprocess.DEVNULL)
        wait_for("WebKitWebDriver to listen", lambda: connectable(port), START_SECONDS)
        options = WebKitGTKOptions()
        options.binary_location = minibrowser
        options.add_argument("--automation")
        session = webdriver.Remote(command_executor=f"http://127.0.0.1:{port}", options=options)
        try:
            session.set_window_rect(0, 0, width, height)
            yield SeleniumPlayer(session, "webkitgtk")
        finally:
            session.quit()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def connectable(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0

