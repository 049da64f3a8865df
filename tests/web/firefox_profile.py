"""Makes the profile that the site's tests start Firefox on, each on a copy of its own: one
that Firefox has started on once, so that the work of a first start (its caches, its
databases) is done here, once, rather than in every test. Takes the Firefox options of the
site's tests, the profile's folder (made afresh) among them."""

import argparse
import sys

from site_tests import firefox_arguments

from drivers.firefox import make_profile


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    firefox_arguments(parser)
    args = parser.parse_args()
    if not args.firefox_profile or not args.node_modules:
        parser.error("needs --firefox-profile and --node-modules")
    make_profile(args.node, args.node_modules, args.firefox, args.firefox_profile)
    print(f"Firefox has started once on the profile in {args.firefox_profile}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
