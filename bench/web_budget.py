#!/usr/bin/python3
"""The web site against its budget, served gzip-compressed as static hosts do: at most
250,000 bytes sent for a first visit, and the first prompt on screen within 1 second of
navigation, the median of several cold loads in headless Chromium.

Each cold load starts with the browser's cache and the site's storage (its service worker
and that worker's cache) cleared, as on a first visit. Its bytes are all that the host sends
until the service worker has taken over and the host has gone quiet, the worker's own copies
of the site included; its time runs from the start of navigation until the terminal's rows
first hold the prompt for the bear's name. Return visits, answered by the service worker,
are timed too, for information. Debian's python3-selenium, chromium and chromium-driver; run
with Debian's python.

Usage: /usr/bin/python3 bench/web_budget.py SITE_DIR [--loads N]
"""
import argparse
import json
import os
import statistics
import sys
import time

from drivers import game_text
from drivers.selenium_browsers import chromium
from drivers.static_host import hosted

BYTES_BUDGET = 250_000  # sent for a first visit
PROMPT_BUDGET = 1000  # milliseconds, the median of the cold loads

# The question that ends the welcome, the prompt for the bear's name.
PROMPT = game_text.line("welcome").rsplit(". ", 1)[-1]
# Runs before the page's own scripts: notes when the terminal first shows the prompt.
WATCH_FOR_PROMPT = """
window.firstPromptAt = null;
new MutationObserver((changes, observer) => {
  const rows = document.querySelector('.xterm-rows');
  if (rows && rows.textContent.includes(PROMPT)) {
    window.firstPromptAt = performance.now();
    observer.disconnect();
  }
}).observe(document, { subtree: true, childList: true, characterData: true });
""".replace("PROMPT", json.dumps(PROMPT))

WAIT_FOR_PROMPT = """
const done = arguments[arguments.length - 1];
const check = () => (window.firstPromptAt !== null ? done(window.firstPromptAt)
                                                     : setTimeout(check, 20));
check();
"""


def site_size(site):
    total = 0
    for folder, _, names in os.walk(site):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in names)
    return total


def forget_site(browser, host):
    """Leaves the browser as it was before its first visit to the site."""
    browser.get("about:blank")
    browser.execute_cdp_cmd("Network.clearBrowserCache", {})
    browser.execute_cdp_cmd("Storage.clearDataForOrigin",
                            {"origin": host.address.rstrip("/"), "storageTypes": "all"})


def wait_until_quiet(host, quiet_seconds=0.5):
    """Waits until the host has sent nothing for a while; returns its total then."""
    sent = host.bytes_sent
    while True:
        time.sleep(quiet_seconds)
        if host.bytes_sent == sent:
            return sent
        sent = host.bytes_sent


def load(browser, host):
    """Opens the site; returns the milliseconds until the first prompt showed."""
    browser.get(host.address)
    return browser.execute_async_script(WAIT_FOR_PROMPT)


def cold_load(player, host):
    """One first visit; returns its time to the first prompt and the bytes it cost."""
    browser = player.driver
    forget_site(browser, host)
    sent_before = host.bytes_sent
    prompt_at = load(browser, host)
    state = player.service_worker_state()
    if state != "activated":
        raise AssertionError(f"the service worker is {state}")
    browser.set_script_timeout(10)
    return prompt_at, wait_until_quiet(host) - sent_before


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    args = parser.parse_args()

    print(f"{site_size(args.site):,} B in the site's files, uncompressed")
    with hosted(args.site) as host, chromium(args.chromium, args.chromedriver) as player:
        browser = player.driver
        browser.set_script_timeout(10)
        browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": WATCH_FOR_PROMPT})
        cold = [cold_load(player, host) for _ in range(args.loads)]
        warm = [load(browser, host) for _ in range(args.loads)]

    times = [prompt_at for prompt_at, _ in cold]
    sent = [size for _, size in cold]
    print("first visits: " + ", ".join(f"{prompt_at:.0f} ms / {size:,} B"
                                      for prompt_at, size in cold))
    print(f"first prompt, first visit: median {statistics.median(times):.0f} ms "
          f"of {args.loads} cold loads (budget {PROMPT_BUDGET} ms)")
    print(f"sent for a first visit: at most {max(sent):,} B (budget {BYTES_BUDGET:,} B)")
    print(f"first prompt, return visit (from the service worker): median "
          f"{statistics.median(warm):.0f} ms, slowest {max(warm):.0f} ms")
    within = max(sent) <= BYTES_BUDGET and statistics.median(times) <= PROMPT_BUDGET
    print("within budget" if within else "OVER BUDGET")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
