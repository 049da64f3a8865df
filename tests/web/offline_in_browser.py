"""The site as an installed app, in the engine and behind the kind of host that the command
line names: after one visit, its service worker holds the site (and Chromium finds it
installable); a second visit is answered by the worker and plays; and with the host stopped
a reload plays a whole game from that cache, under the page's Content-Security-Policy and
with no error in the console. Then the host comes back with a new version of the site,
which takes over once the old page is gone and leaves its cache the only one. In another
site's frame, the game has a worker of its own, which the game's own address at the top does
not share. A visit that shows anything but the game fails, saying what the player saw."""

import os
import re
import shutil
import sys
import tempfile
import time
import urllib.error
import urllib.request

from site_tests import arguments, site_in_browser

from drivers import game_text, games
from drivers.browser import GAME_OVER
from drivers.waiting import WaitFailed

WELCOME = game_text.text("welcome")

IS_THE_PAGE = "return document.getElementById('terminal') !== null"

# Whether the worker answers the page, and which of the files that the page loaded its
# cache does not hold. The start page is kept as index.html.
ANSWERED_BY_WORKER = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(async (registration) => {
  const start = new URL('index.html', registration.scope).href;
  const loaded = [location.href.split('?')[0],
                  ...performance.getEntriesByType('resource').map((entry) => entry.name)];
  const missing = [];
  for (const address of loaded.filter((address) => address.startsWith('http'))) {
    if (!(await caches.match(address === registration.scope ? start : address))) {
      missing.push(address);
    }
  }
  done({ controlled: navigator.serviceWorker.controller !== null, missing });
});
"""

# Whether a new worker still waits to take over, and the site's caches, each named with the
# version of the site it holds.
WAITING_AND_CACHES = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(async (registration) => done({
  waiting: registration.waiting !== null,
  caches: await caches.keys(),
}));
"""
# Asks the host for the worker now, as the browser does on its own from time to time, and
# resolves once a new one has installed and waits for the old page to go.
NEW_WORKER_WAITING = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(async (registration) => {
  await registration.update();
  const check = () => {
    if (registration.waiting) {
      done('waiting');
    } else if (!registration.installing) {
      done('not installing');
    } else {
      setTimeout(check, 50);
    }
  };
  check();
});
"""
VERSION = re.compile(r"^const SITE_VERSION = '([0-9a-f]+)';$", re.MULTILINE)

# An inline script added to the page, as an injection would: the policy stops it, and says
# which of its directives did.
INLINE_SCRIPT = """
const done = arguments[arguments.length - 1];
document.addEventListener('securitypolicyviolation',
                          (event) => done(`stopped by ${event.effectiveDirective}`), { once: true });
try {
  const script = document.createElement('script');
  script.textContent = 'window.inlineScriptRan = true;';
  document.head.append(script);
} catch (error) {
  // Trusted Types refuse the text itself; the violation is reported all the same.
}
setTimeout(() => done(window.inlineScriptRan ? 'the inline script ran' : 'nothing said'), 2000);
"""


def open_game(player, host, which, address=None):
    """Opens the game for `which` visit, at `address` or where a return visit starts; fails
    saying what the player saw if that is not the game."""
    try:
        player.visit(host, address)
        if not player.script(IS_THE_PAGE):  # loaded, and not the game's page
            raise WaitFailed("not the game's page")
        player.expect(WELCOME)
    except WaitFailed as failure:
        raise AssertionError(f"the {which} showed {player.shown_instead()}, "
                             "not the game") from failure


def first_visit(player, host):
    open_game(player, host, "first visit", host.entry)
    state = player.service_worker_state()
    assert state == "activated", f"the service worker is {state}"
    if player.engine == "chromium" and not host.framed:  # a frame is not installed
        errors = player.driver.execute_cdp_cmd("Page.getInstallabilityErrors",
                                               {})["installabilityErrors"]
        assert not errors, f"Chromium finds the site not installable: {errors}"
        manifest = player.driver.execute_cdp_cmd("Page.getAppManifest", {})
        assert not manifest["errors"], f"the manifest has errors: {manifest['errors']}"
    errors = player.console_errors()
    assert not errors, "the console logged errors on the first visit:\n" + "\n".join(errors)


def second_visit(player, host):
    """With the host up, the worker answers the page and every file it loads, and it plays."""
    open_game(player, host, "second visit")
    found = player.async_script(ANSWERED_BY_WORKER)
    assert found["controlled"], ("the second visit showed the game from the network, not from "
                                 "the service worker: with the host stopped it would not play")
    assert not found["missing"], f"the worker's cache lacks what the page loaded: {found}"
    play_short_game(player)


def play_short_game(player):
    """A game that shows its welcome, then is named, examined and quit."""
    games.play(player, games.steps("examined", "quit")[1:])
    over = player.end()
    assert over == GAME_OVER, f"the game ended with {over!r}"


def check_policy(player):
    """The page's policy stops a script added to it, as an injection would add one; its
    report of that goes to the console, so this comes after the console's last check."""
    outcome = player.async_script(INLINE_SCRIPT)
    assert outcome.startswith("stopped by "), f"an inline script added to the page: {outcome}"


def check_offline(address):
    try:
        urllib.request.urlopen(address, timeout=2)
    except (urllib.error.URLError, ConnectionError):
        return
    raise AssertionError("the site still answers after its host was stopped")


def play_offline(player, host):
    """A reload with the host stopped plays a whole game; the start page shows at its own
    name too, where the game is not in a frame."""
    if player.engine == "chromium":  # only the service worker's cache may answer
        player.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    try:
        player.reload(host)
        player.expect(WELCOME)
    except WaitFailed as failure:
        raise AssertionError(f"the reload with the host stopped showed {player.shown_instead()},"
                             " not the game") from failure
    controlled = player.script("return navigator.serviceWorker.controller !== null")
    assert controlled, "the reloaded page is not served by the service worker"
    play_short_game(player)
    if not host.framed:
        open_game(player, host, "visit to index.html with the host stopped",
                  host.address + "index.html")


def new_version(site, folder):
    """A copy of the site whose worker names another version; returns that version."""
    copy = os.path.join(folder, "site")
    shutil.copytree(site, copy)
    worker = os.path.join(copy, "service_worker.js")
    with open(worker, encoding="utf-8") as file:
        code = file.read()
    old = VERSION.search(code).group(1)
    new = old[::-1] if old[::-1] != old else "0" + old[1:]
    with open(worker, "w", encoding="utf-8") as file:
        file.write(code.replace(f"'{old}'", f"'{new}'", 1))
    return copy, new


def check_update(player, host, version):
    """The new version's worker installs while the old page is open, and takes over, its
    cache alone, once that page is gone."""
    player.visit(host)  # the old worker answers
    player.expect(WELCOME)
    state = player.async_script(NEW_WORKER_WAITING)
    assert state == "waiting", f"the new version's worker is {state}"
    for _ in range(10):
        player.open("about:blank")  # the old page is gone: the new worker may take over
        time.sleep(0.5)
        player.visit(host)
        found = player.async_script(WAITING_AND_CACHES)
        if not found["waiting"]:
            break
    assert not found["waiting"], "the new version's worker still waits with the old page gone"
    names = found["caches"]
    assert len(names) == 1 and names[0].endswith(f" {version}"), (
        f"after an update to version {version}, the caches are {names}")
    player.expect(WELCOME)  # the new version plays


def check_frame_has_own_worker(player, host):
    """The frame's worker is the frame's alone, kept under the portal's site: the game's own
    address, opened at the top, is not answered by it."""
    open_game(player, host, "visit to the game's own address", host.address)
    controlled = player.script("return navigator.serviceWorker.controller !== null")
    assert not controlled, "the worker of the game in another site's frame answers the game's "\
        "own address too: the browser does not keep a frame's worker apart"


def main():
    args = arguments(__doc__, engines=True).parse_args()

    with site_in_browser(args) as (player, host):
        with player.screenshot_after(args.screenshots, f"{args.engine}-{args.mode}-visits.png"):
            first_visit(player, host)
            second_visit(player, host)
        host.stop()
        check_offline(host.address)
        with player.screenshot_after(args.screenshots, f"{args.engine}-{args.mode}-offline.png"):
            play_offline(player, host)
        errors = player.console_errors()
        assert not errors, "the console logged errors:\n" + "\n".join(errors)
        check_policy(player)
        with tempfile.TemporaryDirectory() as folder:
            updated, version = new_version(args.site, folder)
            host.serve(updated)
            check_update(player, host, version)
            if host.framed:
                check_frame_has_own_worker(player, host)
    print(f"{args.engine}, {args.mode} host: played on the first visit, on the second from the "
          "service worker, and offline; an update took over and left its cache alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
