#!/usr/bin/env bash
# Runs COMMAND..., then says when it started and ended and the CPU time that it and every
# process it waited for took, user and system, and exits with its status. A daemon that it
# leaves running (wineserver, say) is not counted.
# Usage: .ci/cpu_time.sh COMMAND...
set -uo pipefail

started=$(date -u +%T)
status=0
"$@" || status=$?
ended=$(date -u +%T)
# `times` gives the shell's own time on its first line, its children's on its second; it
# must run in this shell, not in a subshell, whose children are none of these.
times_file=$(mktemp) || exit 1
times >"$times_file"
{ read -r _ && read -r user system; } <"$times_file"
rm -f "$times_file"
echo "CPU time: user ${user:-?}, system ${system:-?}; started $started, ended $ended UTC (status $status)"
exit "$status"
