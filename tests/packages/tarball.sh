#!/usr/bin/env bash
# A tarball as a player meets it: it holds the game, its manual, the README, the licence and
# the desktop's files, and the game it ships plays a whole game; a game for another processor
# plays under qemu-user.
# Usage: tests/packages/tarball.sh [PRESET]  (portable, portable-arm64 or portable-armhf;
# by default portable)
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

preset=${1:-portable}
unpack_tarball "$preset"
for file in tumblewood tumblewood.6 README.md LICENSE "${desktop_files[@]}"; do
  [ -f "$top/$file" ] || fail "not in $tarball: $file"
done

# The machine, as `uname -m` names it, ends the tarball's name; qemu names 32-bit ARM "arm".
machine=${tarball##*-Linux-}
machine=${machine%.tar.gz}
emulator=""
game=$top/tumblewood
if [ "$machine" != "$(uname -m)" ]; then
  emulator=qemu-${machine/#armv7l/arm}
  command -v "$emulator" >/dev/null || fail "needs $emulator (qemu-user) to play $tarball"
  game="$emulator;$game"
fi
cmake -DGAME="$game" -DINPUT=tests/data/starves.in -DEXPECTED=tests/data/starves.out \
  -DOUTPUT="build/$preset/starves.actual" -P tests/run_piped.cmake ||
  fail "the game in $tarball plays another game"
echo "$tarball: holds what it should, and its game plays the same game${emulator:+ under $emulator}"
