#!/usr/bin/env bash
# The portable tarball's game links nothing at run time: ldd finds it static.
# Usage: tests/packages/portable_static.sh TARBALL
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

unpack_tarball "$@"
linkage=$(ldd "$top/tumblewood" 2>&1 || true)
# A plain static game is "not a dynamic executable" to ldd; a static-pie one, "statically linked".
grep -qE 'not a dynamic executable|statically linked' <<<"$linkage" ||
  fail "ldd finds the game in $tarball dynamic: $linkage"
echo "$tarball: its game is not dynamic"
