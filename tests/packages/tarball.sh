#!/usr/bin/env bash
# A tarball as a player meets it: it holds the game, its manual, the README, the licence and
# the desktop's files, and the game it ships plays a whole game; a game for another processor
# plays under the qemu-user emulator named.
# Usage: tests/packages/tarball.sh TARBALL [EMULATOR]  (such as
# build/portable-arm64/tumblewood-VERSION-Linux-aarch64.tar.gz qemu-aarch64)
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

unpack_tarball "$1"
for file in tumblewood tumblewood.6 README.md LICENSE "${desktop_files[@]}"; do
  [ -f "$top/$file" ] || fail "not in $tarball: $file"
done

emulator=("${@:2}")
if [ ${#emulator[@]} -gt 0 ]; then
  command -v "${emulator[0]}" >/dev/null || fail "needs ${emulator[0]} (qemu-user) to play $tarball"
fi
"${emulator[@]}" "$top/tumblewood" <tests/data/starves.in | diff -u tests/data/starves.out - ||
  fail "the game in $tarball plays another game"
echo "$tarball: holds what it should, and its game plays the same game${emulator[0]:+ under ${emulator[0]}}"
