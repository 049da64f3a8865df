#!/usr/bin/env bash
# lintian at its strictest: any tag at all fails, and only the package's own overrides (each
# with its reason, in packaging/lintian-overrides) keep one quiet.
# Usage: tests/packages/lintian.sh PACKAGE.deb
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

check_needs lintian
deb=$(package_file "$@")
lintian --pedantic --display-info --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb" ||
  fail "lintian finds fault with $deb"
echo "lintian: no tag on $deb"
