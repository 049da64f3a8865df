#!/usr/bin/env bash
# The Debian package as a player meets it: installed with apt, a whole game played by the
# installed game, the game's hardening as Debian checks it, its manual page found by man, and
# the package purged, leaving neither the game nor its menu entry. It installs a package, so
# it runs as root, and only when asked: no test run of a build calls it.
# Usage: tests/packages/deb_installed.sh PACKAGE.deb
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

[ "$EUID" -eq 0 ] || fail "installs the package: run it as root"
check_needs deb-installed
deb=$(package_file "$@")
# Whether dpkg holds the package in any state but gone (installed, half-installed, its
# configuration left behind...).
package_present() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}' tumblewood 2>/dev/null) || return 1
  [ -n "$status" ] && [ "$status" != not-installed ]
}
# It purges what it installed, so it leaves alone a tumblewood there before it.
package_present && fail "tumblewood is installed already; this check would remove it: purge it first"

# apt-get, waiting for another install to end rather than failing at once.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"
}
purge() {
  apt_get purge tumblewood
}
played=$(mktemp)
# A failed check leaves nothing installed behind it.
clean_up() {
  rm -f "$played"
  if package_present; then purge >/dev/null 2>&1 || true; fi
}
trap clean_up EXIT

# Slim Debian images tell dpkg to leave out all manual pages (a path-exclude in
# /etc/dpkg/dpkg.cfg.d/); this package's own page is taken in all the same, since what is
# checked is that the package puts it where man looks.
deb_path=$(realpath "$deb")
apt_get install -o DPkg::Options::=--path-include=/usr/share/man/man6/tumblewood.6.gz \
  "$deb_path" || fail "apt-get does not install $deb"

cmake -DGAME=/usr/games/tumblewood -DINPUT=tests/data/starves.in \
  -DEXPECTED=tests/data/starves.out -DOUTPUT="$played" -P tests/run_piped.cmake ||
  fail "the installed game plays another game"
# Debian's own check of the hardening, less the two items it cannot see here: FORTIFY, which
# has no call left to check (see the lintian override), and the CET marking, which Debian 12's
# C start files lack, so that the linker leaves it off every program.
hardening-check --nofortify --nocfprotection /usr/games/tumblewood ||
  fail "hardening-check finds the installed game unhardened"
page=$(man -w tumblewood) || fail "man -w does not find the installed page"
[ "$page" = /usr/share/man/man6/tumblewood.6.gz ] || fail "man -w finds $page"

purge || fail "apt-get does not purge tumblewood"
[ ! -e /usr/games/tumblewood ] || fail "the game is still installed after the package is removed"
[ ! -e /usr/share/applications/org.example.tumblewood.desktop ] ||
  fail "the menu entry is still installed after the package is removed"
echo "$deb: installed, played, hardened, its manual found, and purged"
