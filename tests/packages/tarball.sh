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

emulator=${2-}
game=$top/tumblewood
if [ -n "$emulator" ]; then
  command -v "$emulator" >/dev/null || fail "needs $emulator (qemu-user) to play $tarball"
  game="$emulator;$game"
fi
cmake -DGAME="$game" -DINPUT=tests/data/starves.in -DEXPECTED=tests/data/starves.out \
  -DOUTPUT="$(dirname "$top")/starves.actual" -P tests/run_piped.cmake ||
  fail "the game in $tarball plays another game"
echo "$tarball: holds what it should, and its game plays the same game${emulator:+ under $emulator}"
