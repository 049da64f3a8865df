"""The site as an installed app: after one visit, served gzip-compressed as static hosts
do, Chromium finds it installable, its service worker holds the site, and with the host
stopped a reload plays a whole game from that cache, under the page's Content-Security-Policy
and with no error in the console."""

import argparse
import os
import sys
import urllib.error
import urllib.request

from selenium.webdriver.common.keys import Keys

from play_in_chromium import ASKS_NAME, GAME_OVER, QUIT_LINE, WELCOME, Player, has_line
from site_browser import chromium, console_errors, service_worker_state
from static_host import hosted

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


def first_visit(browser, player, address):
    browser.get(address)
    player.wait_for("the welcome shows", lambda shown: WELCOME in shown and ASKS_NAME in shown)
    state = service_worker_state(browser)
    assert state == "activated", f"the service worker is {state}"
    errors = browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    assert not errors, f"Chromium finds the site not installable: {errors}"
    manifest = browser.execute_cdp_cmd("Page.getAppManifest", {})
    assert not manifest["errors"], f"the manifest has errors: {manifest['errors']}"
    errors = console_errors(browser)
    assert not errors, "the console logged errors on the first visit:\n" + "\n".join(errors)
    outcome = browser.execute_async_script(INLINE_SCRIPT)
    assert outcome.startswith("stopped by "), f"an inline script added to the page: {outcome}"
    console_errors(browser)  # the report of the script just stopped


def check_offline(address):
    try:
        urllib.request.urlopen(address, timeout=2)
    except (urllib.error.URLError, ConnectionError):
        return
    raise AssertionError("the site still answers after its host was stopped")


def play_offline(browser, player):
    # Only the service worker's cache may answer, not the browser's own.
    browser.execute_cdp_cmd("Network.clearBrowserCache", {})
    browser.refresh()
    player.wait_for("the welcome shows offline",
                    lambda shown: WELCOME in shown and ASKS_NAME in shown)
    controlled = browser.execute_script("return navigator.serviceWorker.controller !== null")
    assert controlled, "the reloaded page is not served by the service worker"
    player.type("Bruno" + Keys.ENTER)
    shown = player.wait_for("the menu shows", has_line(QUIT_LINE))
    assert "6. Examine Bruno." in shown, shown
    player.type("6" + Keys.ENTER)
    player.wait_for("the report and the menu show", lambda shown: not any(
        WELCOME in row for row in shown) and QUIT_LINE in shown)
    player.type("0" + Keys.ENTER)
    player.wait_for("the game-over line shows", has_line(GAME_OVER))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    parser.add_argument("--screenshots", required=True, help="folder for the screenshot")
    args = parser.parse_args()

    with hosted(args.site) as host, chromium(args.chromium, args.chromedriver) as browser:
        player = Player(browser)
        first_visit(browser, player, host.address)
        host.stop()
        check_offline(host.address)
        try:
            play_offline(browser, player)
        finally:
            browser.save_screenshot(os.path.join(args.screenshots, "chromium-offline.png"))
        errors = console_errors(browser)
        assert not errors, "the console logged errors:\n" + "\n".join(errors)
    print("installable; played a whole game from the service worker's cache, offline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
