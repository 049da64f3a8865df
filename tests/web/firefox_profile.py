"""Makes the profile that the site's tests start Firefox on, each on a copy of its own: one
that Firefox has started on once, so that the work of a first start (its caches, its
databases) is done here, once, rather than in every test."""

import argparse
import sys

from drivers.firefox import make_profile


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", help="made afresh")
    parser.add_argument("--firefox", default="/usr/bin/firefox-esr")
    parser.add_argument("--node", default="node")
    parser.add_argument("--node-modules", required=True, help="where puppeteer-core is installed")
    args = parser.parse_args()
    make_profile(args.node, args.node_modules, args.firefox, args.folder)
    print(f"Firefox has started once on the profile in {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
