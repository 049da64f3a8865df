#!/usr/bin/env bash
# A new user's first contact, on a bare Debian 12 machine: makes a minimal root with
# debootstrap (minbase, without package lists, as container images ship) from the Debian
# mirror this machine's apt uses, and runs each of the README's Quick start lines, as the
# README spells it, in a fresh copy of that root holding a clone of this repository's
# committed HEAD. The play line, fed a short game, must greet, show the menu and the
# examine report and exit 0; the test line must pass. Prints the wall time of each line.
#
# Needs root, git and debootstrap. The pristine root is kept between runs in
# TUMBLEWOOD_ROOT_CACHE (/var/cache/tumblewood by default), with the packages the lines
# downloaded, so that a second run spends its time on the installs and the builds.
# TUMBLEWOOD_MIRROR names another mirror than the one read from apt's sources.
set -euo pipefail

project=$(cd "$(dirname "$0")/.." && pwd)
cache=${TUMBLEWOOD_ROOT_CACHE:-/var/cache/tumblewood}
suite=bookworm
pristine=$cache/$suite-minbase
clone_dir=/root/tumblewood  # where a user would clone it: root's home
play_input="Bruno 6 0"
logs=$project/build/fresh-machine

fail() {
  echo "fresh_machine.sh: $*" >&2
  exit 1
}

[ "$EUID" -eq 0 ] || fail "needs root (debootstrap, chroot and mount)"
cmake -P "$project/cmake/needs.cmake" check fresh-machine || fail "lacks what it needs (see above)"

# The first URI of an enabled source of Debian's $suite, from the one-line format
# (sources.list, *.list) or the deb822 format (*.sources).
apt_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      { sub(/#.*/, "") }
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uri != "")
          { print uri; found = 1 }
        types = suites = uri = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); if (found) exit; next }
      /^Types:/ { $1 = ""; types = $0; gsub(/^ +| +$/, "", types) }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { $1 = ""; suites = $0; gsub(/^ +| +$/, "", suites) }
      /^Enabled:/ { enabled = $2 }
      END { if (!found) flush() }' "$file"
  done
}

mirror=${TUMBLEWOOD_MIRROR:-$(apt_mirror | head -n 1)}
[ -n "$mirror" ] || fail "no source of Debian $suite in /etc/apt/sources.list{,.d}; set TUMBLEWOOD_MIRROR"

# The Quick start's code lines: indented by four spaces, or fenced.
quick_start_lines() {
  awk '
    /^## / { in_section = ($0 == "## Quick start"); next }
    !in_section { next }
    /^```/ { fenced = !fenced; next }
    fenced { print; next }
    /^    [^ ]/ { sub(/^    /, ""); print }' "$project/README.md"
}
quick_start=$(quick_start_lines) || fail "cannot read README.md's Quick start"
mapfile -t lines <<<"$quick_start"
[ ${#lines[@]} -ge 2 ] || fail "README.md: the Quick start has fewer than two command lines"

# Everything mounted or copied here is undone on the way out, however the script ends.
# A copy is deleted only when nothing is mounted under it any more.
copies=()
cleanup() {
  local root point
  for root in "${copies[@]}"; do
    for point in dev/pts dev proc var/cache/apt/archives; do
      if mountpoint -q "$root/$point" 2>/dev/null; then
        umount "$root/$point" 2>/dev/null || umount -l "$root/$point"
      fi
    done
    if grep -q " $root/" /proc/self/mounts; then
      echo "fresh_machine.sh: still mounted under $root; left in place" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$cache/apt-archives/partial" "$logs"
exec 9>"$cache/lock"
flock 9  # one run at a time on this machine

made_from=$(cat "$pristine.mirror" 2>/dev/null) || made_from=""  # none made yet
if [ "$made_from" != "$mirror" ]; then
  echo "== a bare Debian $suite root, from $mirror"
  start=$SECONDS
  rm -rf --one-file-system "$pristine" "$pristine.new" "$pristine.mirror"
  debootstrap --variant=minbase "$suite" "$pristine.new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; fail "debootstrap failed"; }
  # As container images ship: no package lists, nothing downloaded.
  rm -rf "$pristine.new"/var/lib/apt/lists/* "$pristine.new"/var/cache/apt/*.bin \
    "$pristine.new"/var/cache/apt/archives/*.deb
  mv "$pristine.new" "$pristine"
  echo "$mirror" >"$pristine.mirror"
  echo "made in $((SECONDS - start)) s"
fi

head=$(git -C "$project" rev-parse HEAD)

# A fresh copy of the pristine root with a clone of HEAD in root's home, and what the tests
# need mounted: /proc, and /dev with its pseudo-terminals.
fresh_root() {
  local root
  root=$(mktemp -d "$cache/root.XXXXXX")
  copies+=("$root")
  cp -a --reflink=auto "$pristine/." "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  git clone -q --no-local "$project" "$root$clone_dir"
  git -C "$root$clone_dir" checkout -q --detach "$head"
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount --make-private "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
  fresh=$root
}

# Runs one line as root in the root, in the clone, with root's own PATH, as typed without
# sudo. Standard input is the caller's.
run_line() {
  local root=$1 line=${2//sudo /}
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive \
    /bin/bash -c "cd $clone_dir && $line"
}

results=()

echo "== the play line, fed \"$play_input\": ${lines[0]}"
fresh_root
start=$SECONDS
status=0
printf '%s\n' "$play_input" | run_line "$fresh" "${lines[0]}" >"$logs/play.log" 2>&1 || status=$?
results+=("play line: $((SECONDS - start)) s")
# The greeting, the menu's first and last lines, and the examine report's size, in the
# game's words that every whole-program test takes from tests/data.
words=$(PYTHONPATH="$project/tests" python3 -c '
from drivers import game_text
for key, index in (("welcome", 0), ("menu", 0), ("new_bear_report", 3), ("menu", -1)):
    print(game_text.first_sentence(key, index) if key == "new_bear_report"
          else game_text.line(key, index).strip())') ||
  fail "could not read the game's words from tests/data"
mapfile -t expected_lines <<<"$words"
[ ${#expected_lines[@]} = 4 ] || fail "could not read the game's words from tests/data"
for expected in "${expected_lines[@]}"; do
  grep -qF "$expected" "$logs/play.log" ||
    { tail -n 30 "$logs/play.log" >&2; fail "the play line never printed: $expected"; }
done
[ "$status" = 0 ] || { tail -n 30 "$logs/play.log" >&2; fail "the play line ended with status $status"; }
echo "played: the welcome, the menu and the examine report, then status 0"

echo "== the test line: ${lines[1]}"
fresh_root
start=$SECONDS
run_line "$fresh" "${lines[1]}" </dev/null >"$logs/test.log" 2>&1 ||
  { tail -n 40 "$logs/test.log" >&2; fail "the test line failed"; }
results+=("test line: $((SECONDS - start)) s")
grep -E 'tests passed' "$logs/test.log" || true

printf '%s\n' "${results[@]}"
