"""axe-core on the page at three moments of a game, served gzip-compressed as static hosts
do: at the first prompt, mid-game at the menu, and after the game-over line. Every rule
that axe runs by default must find nothing, and the console must stay free of errors."""

import sys

from site_tests import arguments, finish, site_in_chromium

from drivers import games
from drivers.browser import GAME_OVER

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
    def __init__(self, player, axe_source):
        self.player = player
        self.axe_source = axe_source
        self.problems = []

    def check(self, moment):
        """Runs axe on the page as it is; notes and prints what it finds."""
        if not self.player.script("return typeof axe !== 'undefined'"):
            self.player.script(self.axe_source)
        results = self.player.async_script(RUN_AXE)
        if "error" in results:
            raise AssertionError(f"axe failed {moment}: {results['error']}")
        violations = results["violations"]
        print(f"axe {moment}: {len(violations)} violations, {results['passes']} rules passed")
        for rule in violations:
            nodes = ", ".join(rule["nodes"])
            self.problems.append(f"{moment}: {rule['id']} ({rule['help']}) at {nodes}")


def play(player, audit, address):
    """The game examined of tests/data/games.json, quit: axe at its welcome, once it is named,
    and at its end."""
    player.open(address)
    steps = games.steps("examined", "quit")
    games.play(player, steps[:1])
    audit.check("at the first prompt")
    games.play(player, steps[1:2])
    audit.check("mid-game, at the menu")
    games.play(player, steps[2:])
    over = player.end()
    assert over == GAME_OVER, f"the game ended with {over!r}"
    audit.check("after the game-over line")


def main():
    parser = arguments(__doc__, screenshots=False)
    parser.add_argument("--axe", required=True, help="axe-core's axe.min.js")
    args = parser.parse_args()
    with open(args.axe, encoding="utf-8") as file:
        axe_source = file.read()

    with site_in_chromium(args) as (player, host):
        audit = Audit(player, axe_source)
        play(player, audit, host.address)
        errors = player.console_errors()
    return finish(audit.problems + [f"console error: {error}" for error in errors])


if __name__ == "__main__":
    sys.exit(main())
