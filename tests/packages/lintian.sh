#!/usr/bin/env bash
# lintian at its strictest: any tag at all fails, and only the package's own overrides (each
# with its reason, in packaging/lintian-overrides) keep one quiet.
# Usage: tests/packages/lintian.sh [PACKAGE.deb]  (by default the release workflow's)
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

check_needs needs-lintian
deb=$(debian_package "$@")
lintian --pedantic --display-info --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb" ||
  fail "lintian finds fault with $deb"
echo "lintian: no tag on $deb"
