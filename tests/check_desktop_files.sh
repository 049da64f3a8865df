#!/usr/bin/env bash
# Checks the installed menu entry and software-centre metadata as a distribution's tools
# do, at their strictest: any finding at all, a pedantic one included, fails.
#
# Usage: check_desktop_files.sh DATADIR APP_ID
#   DATADIR  the installed tree's data folder (its share/), holding applications/,
#            metainfo/ and icons/
set -euo pipefail
datadir=$1
id=$2
failed=0

# Runs a validator, which must succeed and print nothing but the lines that this check
# expects of a clean result (given as a pattern), and shows what it printed.
expect_clean() {
  local clean=$1 output status=0
  shift
  output=$("$@" 2>&1) || status=$?
  echo "\$ $*"
  [ -z "$output" ] || printf '%s\n' "$output"
  if [ "$status" -ne 0 ] || grep -qvxE "$clean" <<<"$output"; then
    echo "FAILED: $1 reports the findings above (status $status)"
    failed=1
  fi
}

expect_clean '' desktop-file-validate "$datadir/applications/$id.desktop"
# appstreamcli exits with 0 after infos and pedantic findings too: only its plain verdict,
# with no count of findings, is clean.
expect_clean '✔ Validation was successful\.' \
  appstreamcli validate --pedantic --no-net "$datadir/metainfo/$id.metainfo.xml"
expect_clean '✔ Validation was successful\.' \
  appstreamcli validate-tree --pedantic --no-net "$(dirname "$datadir")"
exit "$failed"
