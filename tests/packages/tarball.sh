#!/usr/bin/env bash
# A tarball as a player meets it: it holds the game, its manual, the README, the licence and
# the desktop's files, and the game it ships plays a whole game; a game for another processor
# plays under qemu-user.
# Usage: tests/packages/tarball.sh [PRESET]  (portable, portable-arm64 or portable-armhf;
# by default portable)
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

unpack_tarball "${1:-portable}"
for file in tumblewood tumblewood.6 README.md LICENSE "${desktop_files[@]}"; do
  [ -f "$top/$file" ] || fail "not in $tarball: $file"
done

# The machine, as `uname -m` names it, ends the tarball's name; qemu names 32-bit ARM "arm".
machine=${tarball##*-Linux-}
machine=${machine%.tar.gz}
emulator=()
if [ "$machine" != "$(uname -m)" ]; then
  emulator=("qemu-${machine/#armv7l/arm}")
  command -v "${emulator[0]}" >/dev/null || fail "needs ${emulator[0]} (qemu-user) to play $tarball"
fi
"${emulator[@]}" "$top/tumblewood" <tests/data/starves.in | diff -u tests/data/starves.out - ||
  fail "the game in $tarball plays another game"
echo "$tarball: holds what it should, and its game plays the same game${emulator[0]:+ under ${emulator[0]}}"
