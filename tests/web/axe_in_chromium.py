"""axe-core on the page at three moments of a game, served gzip-compressed as static hosts
do: at the first prompt, mid-game at the menu, and after the game-over line. Every rule
that axe runs by default must find nothing, and the console must stay free of errors."""

import sys

from selenium.webdriver.common.keys import Keys

from play_in_browser import ASKS_NAME, GAME_OVER, QUIT_LINE, WELCOME

from drivers.browser import (Player, browser_test_arguments, console_errors, finish,
                             has_line, site_in_chromium)

RUN_AXE = """
const done = arguments[arguments.length - 1];
axe.run(document, { resultTypes: ['violations'] })
  .then((results) => done({
    violations: results.violations.map((rule) => ({
      id: rule.id,
      help: rule.help,
      nodes: rule.nodes.map((node) => node.target.join(' ')),
    })),
    passes: results.passes.length,
  }))
  .catch((error) => done({ error: String(error) }));
"""


class Audit:
    def __init__(self, browser, axe_source):
        self.browser = browser
        self.axe_source = axe_source
        self.problems = []

    def check(self, moment):
        """Runs axe on the page as it is; notes and prints what it finds."""
        if not self.browser.execute_script("return typeof axe !== 'undefined'"):
            self.browser.execute_script(self.axe_source)
        results = self.browser.execute_async_script(RUN_AXE)
        if "error" in results:
            raise AssertionError(f"axe failed {moment}: {results['error']}")
        violations = results["violations"]
        print(f"axe {moment}: {len(violations)} violations, {results['passes']} rules passed")
        for rule in violations:
            nodes = ", ".join(rule["nodes"])
            self.problems.append(f"{moment}: {rule['id']} ({rule['help']}) at {nodes}")


def play(browser, player, audit, address):
    browser.get(address)
    player.wait_for("the welcome shows", lambda shown: WELCOME in shown and ASKS_NAME in shown)
    audit.check("at the first prompt")
    player.type("Bruno" + Keys.ENTER)
    player.wait_for("the menu shows", has_line(QUIT_LINE))
    audit.check("mid-game, at the menu")
    player.type("6" + Keys.ENTER)
    player.wait_for("the report and the menu show", lambda shown: not any(
        WELCOME in row for row in shown) and QUIT_LINE in shown)
    player.type("0" + Keys.ENTER)
    player.wait_for("the game-over line shows", has_line(GAME_OVER))
    audit.check("after the game-over line")


def main():
    parser = browser_test_arguments(__doc__, screenshots=False)
    parser.add_argument("--axe", required=True, help="axe-core's axe.min.js")
    args = parser.parse_args()
    with open(args.axe, encoding="utf-8") as file:
        axe_source = file.read()

    with site_in_chromium(args) as (browser, host):
        browser.set_script_timeout(30)
        audit = Audit(browser, axe_source)
        play(browser, Player(browser), audit, host.address)
        errors = console_errors(browser)
    return finish(audit.problems + [f"console error: {error}" for error in errors])


if __name__ == "__main__":
    sys.exit(main())
