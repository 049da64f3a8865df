"""Headless Firefox over WebDriver BiDi, as a player meets the page in it: firefox_bidi.mjs
drives it through puppeteer-core (Debian has no geckodriver) and takes one command a line,
which a FirefoxPlayer sends for each of a player's primitives (browser.Player). Needs
Debian's firefox-esr, and node with the site's dev dependencies installed."""

import contextlib
import json
import os
import select
import shutil
import subprocess
import tempfile

from . import processes
from .browser import SCRIPT_SECONDS, START_SECONDS, Player, ScriptTimedOut

COMMAND_SECONDS = 60  # for one command to Firefox's driver
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_bidi.mjs")


class FirefoxFailed(AssertionError):
    """A command that Firefox's driver could not carry out, with what it said."""


class FirefoxPlayer(Player):
    """A player in headless Firefox (`firefox`), its driver run by `node` with puppeteer-core
    in `modules`, in a window of `width` by `height`, on the profile folder `profile` (which
    is kept), or on a new one in /tmp."""

    engine = "firefox"

    def __init__(self, node, modules, firefox, width, height, profile=None):
        self.process = processes.start([node, SCRIPT, modules, firefox, str(width), str(height),
                                        *([profile] if profile else [])],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, command, seconds=COMMAND_SECONDS, **parameters):
        """Sends one command to the driver; returns its answer, or fails with what it said."""
        self.process.stdin.write(json.dumps({"command": command, **parameters}) + "\n")
        self.process.stdin.flush()
        if not select.select([self.process.stdout], [], [], seconds)[0]:
            raise FirefoxFailed(f"Firefox's driver did not answer {command} within {seconds} s")
        line = self.process.stdout.readline()
        if not line:
            raise FirefoxFailed(f"Firefox's driver ended ({self.process.poll()}) at {command}")
        answer = json.loads(line)
        if "error" in answer:
            if "script timeout" in answer["error"]:
                raise ScriptTimedOut(answer["error"])
            raise FirefoxFailed(f"Firefox: {answer['error']}")
        return answer["value"]

    def _press(self, pieces):
        self.send("keys", keys=pieces)

    def script(self, body, *args):
        return self.send("script", body=body, args=list(args))

    def async_script(self, body, *args, seconds=SCRIPT_SECONDS):
        return self.send("script", seconds=seconds + COMMAND_SECONDS, body=body, args=list(args),
                         answerWithin=seconds)

    def open(self, address):
        self.send("open", address=address)

    def refresh(self):
        self.send("refresh")

    def resize(self, width, height):
        self.send("viewport", width=width, height=height)

    def save_screenshot(self, path):
        self.send("screenshot", path=path)

    def console_errors(self):
        return self.send("errors")

    def _into_frame(self, selector):
        self.send("frame", selector=selector)

    def _click(self, selector):
        self.send("click", selector=selector)

    def quit(self):
        with contextlib.suppress(OSError, ValueError):
            self.process.stdin.write(json.dumps({"command": "quit"}) + "\n")
            self.process.stdin.close()
        try:
            self.process.wait(START_SECONDS)
        except subprocess.TimeoutExpired:
            pass
        processes.end_group(self.process)


@contextlib.contextmanager
def firefox(node, modules, binary, width=1024, height=768, template=None):
    """Headless Firefox (`binary`) with a profile of its own, removed afterwards: a copy of
    `template` (see make_profile) where there is one, or else a new one: yields a player in
    it."""
    with copy_of(template) if template else contextlib.nullcontext() as profile:
        player = FirefoxPlayer(node, modules, binary, width, height, profile)
        try:
            yield player
        finally:
            player.quit()


@contextlib.contextmanager
def copy_of(template):
    """A copy of the profile `template` in /tmp, removed afterwards: yields its folder."""
    with tempfile.TemporaryDirectory(prefix="tumblewood-firefox-") as folder:
        profile = os.path.join(folder, "profile")
        # Not the lock of the Firefox that made it: a copy is a profile that nothing holds.
        shutil.copytree(template, profile, symlinks=True,
                        ignore=shutil.ignore_patterns("lock", ".parentlock"))
        yield profile


def make_profile(node, modules, binary, folder):
    """Makes `folder` afresh a profile on which Firefox (`binary`) has started once: the
    work of a first start (its caches, its databases) done once, for the players that start
    on copies of it. It has opened no page."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    player = FirefoxPlayer(node, modules, binary, 1024, 768, folder)
    try:
        player.script("return document.readyState")
    finally:
        player.quit()
