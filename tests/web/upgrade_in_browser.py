"""A player whose browser holds the service worker that cached the start page as a
clean-address host redirects it gets the game back from the mended site, within two visits,
without clearing anything, and the mended worker takes over. That worker (tests/web/fixtures)
is written over the built site's files, as its release wrote it: on such a host it answers
no second visit with the game (Chromium and WebKit show an error page, Firefox the game from
the network, which no longer plays offline). Then the host serves the built site, and the
player comes back."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from offline_in_browser import VERSION, open_game
from site_tests import arguments, site_in_browser

HERE = os.path.dirname(os.path.abspath(__file__))

OLD_WORKER = os.path.join(HERE, "fixtures", "worker_that_caches_redirects.js")
WORKER_MAKER = os.path.join(HERE, "..", "..", "src", "web", "make_service_worker.mjs")
LISTED = re.compile(r'^  \{"path":"([^"]+)"', re.MULTILINE)
VISITS = ("first", "second")  # of the mended site, within which the game is back
# A player who sees no game looks at what shows for a moment before coming back. Chromium and
# WebKit fetch the new worker a moment after the failed visit: a visit within two seconds
# finds it still installing, and the old one still answering.
LOOK_SECONDS = 5
TAKE_OVER_VISITS = 10  # after the game is back, for the mended worker to take over

# Whether a worker is installing or waiting, and the site's caches.
WORKERS_AND_CACHES = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(async (registration) => done({
  installing: !!registration.installing,
  waiting: !!registration.waiting,
  caches: await caches.keys(),
}));
"""


def old_site(site, folder, node):
    """A copy of the built site whose worker is the old one, listing the same files."""
    copy = os.path.join(folder, "old-site")
    shutil.copytree(site, copy)
    worker = os.path.join(copy, "service_worker.js")
    with open(worker, encoding="utf-8") as file:
        files = LISTED.findall(file.read())
    assert files, f"no files listed in {worker}"
    subprocess.run([node, WORKER_MAKER, copy, OLD_WORKER, worker, *files], check=True,
                   timeout=30)
    return copy


def shows_game(player, host, which):
    """Whether the `which` visit shows the game; what it shows instead if not, which the
    player looks at for a moment before coming back."""
    try:
        open_game(player, host, which)
        return None
    except AssertionError as failure:
        time.sleep(LOOK_SECONDS)
        return str(failure)


def old_worker_fails(player, host):
    """What the old worker's second visit shows instead of the game from its cache."""
    seen = shows_game(player, host, "second visit")
    if seen is None and not player.script(
            "return navigator.serviceWorker.controller !== null"):
        seen = "the second visit showed the game from the network, not from the worker"
    assert seen, ("the old worker answered the second visit with the game: the host did not "
                  "redirect as a clean-address host does")
    return seen


def check_taken_over(player, host, version):
    """The mended site's worker takes over, its cache the only one: at once, or, where the
    old worker still answers the page, once that page is left, as after any update."""
    expected = [f"tumblewood {host.address} {version}"]
    for _ in range(TAKE_OVER_VISITS):
        found = player.async_script(WORKERS_AND_CACHES)
        if not found["installing"] and not found["waiting"] and found["caches"] == expected:
            return
        player.open("about:blank")
        time.sleep(0.5)
        open_game(player, host, "visit after the game came back")
    raise AssertionError(f"the mended site's worker did not take over, its cache {expected} "
                         f"alone: {found}")


def main():
    parser = arguments(__doc__, engines=True)
    args = parser.parse_args()
    if args.mode != "clean":
        parser.error("the old worker fails behind a clean-address host: --mode clean")

    with tempfile.TemporaryDirectory() as folder:
        mended = args.site
        with open(os.path.join(mended, "service_worker.js"), encoding="utf-8") as file:
            version = VERSION.search(file.read()).group(1)
        old = old_site(mended, folder, args.node)
        with site_in_browser(args, old) as (player, host), player.screenshot_after(
                args.screenshots, f"{args.engine}-upgrade.png"):
            open_game(player, host, "first visit", host.entry)
            state = player.service_worker_state()
            assert state == "activated", f"the old service worker is {state}"
            print(f"with the old worker: {old_worker_fails(player, host)}")

            host.stop()
            host.serve(mended)
            for number, ordinal in enumerate(VISITS, 1):
                seen = shows_game(player, host, f"{ordinal} visit of the mended site")
                if seen is None:
                    break
                print(f"with the mended site: {seen}")
            assert seen is None, f"after {len(VISITS)} visits of the mended site, {seen}"
            check_taken_over(player, host, version)
    print(f"{args.engine}: the mended site played again on its visit {number}, and its worker "
          "took over, its cache the only one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
