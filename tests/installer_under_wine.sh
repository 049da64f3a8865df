#!/usr/bin/env bash
# Installs, plays and uninstalls the Windows installer under wine, in a fresh wine prefix,
# as a player would, silently: the files, the Start-menu shortcut and the Apps & features
# entry it makes, a game played through the installed game, an install over it, and an
# uninstall that takes away all it made and nothing of the player's.
# Usage: installer_under_wine.sh CASE WORK RUN_UNDER_WINE INSTALLER SOURCE_DIR VERSION PUBLISHER
#          [WINDOW_TEXTS]
#   CASE  lifecycle: all of the above; bad-folder: an install into a folder that cannot be
#         made fails, and leaves no entry and no shortcut; welcome-page: started with a
#         window (on an X display), the installer's first page says the content note before
#         anything is installed, read with WINDOW_TEXTS (tests/window_texts.cpp)
#   WORK  a folder of the build's, emptied first, that holds the prefix
#   PUBLISHER  the holders, as LICENSE names them
set -euo pipefail
case_name=$1 work=$2 run_under_wine=$3 installer=$4 source_dir=$5 version=$6 publisher=$7
window_texts=${8:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
drive_c=$prefix/drive_c
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tumblewood'
PATH=/usr/lib/wine:$PATH

wine() { sh "$run_under_wine" "$prefix" "$@"; }
# Waits until every program in the prefix has ended, as an uninstaller's copy of itself runs
# on after the uninstaller has returned.
wait_for_wine() { WINEPREFIX=$prefix wineserver -w; }
# The Unix path of a Windows one.
unix_path() { wine winepath.exe -u "$1" | tr -d '\r'; }
# The value of NAME under the entry's key, as "TYPE DATA", or nothing.
entry_value() {
  wine reg.exe query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z_]*\) \{4\}\(.*\)$/\1 \2/p"
}
entry_exists() { wine reg.exe query "$key" >/dev/null 2>&1; }

# A folder that Windows names by an environment variable, as a Unix path.
known_folder() {
  local windows_path
  windows_path=$(wine cmd.exe /c echo "%$1%") || fail "wine cannot name the folder %$1%"
  unix_path "${windows_path//$'\r'/}"
}
shortcut="$(known_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/tumblewood.lnk"

install() { wine "$installer" /S "$@"; }

# Every value of the entry, checked, and shown.
check_entry() {
  local folder=$1 windows_folder installed_in value expected estimated size game_size
  windows_folder=$(entry_value InstallLocation | sed 's/^REG_SZ //')
  installed_in=$(unix_path "$windows_folder")
  [ "$installed_in" = "$folder" ] ||
    fail "InstallLocation is $windows_folder, not the folder installed into ($folder)"
  while IFS='|' read -r name expected; do
    value=$(entry_value "$name")
    [ "$value" = "$expected" ] || fail "$name is \"$value\", not \"$expected\""
  done <<END
DisplayName|REG_SZ tumblewood
DisplayVersion|REG_SZ $version
Publisher|REG_SZ $publisher
DisplayIcon|REG_SZ $windows_folder\\tumblewood.exe
UninstallString|REG_SZ "$windows_folder\\uninstall.exe"
QuietUninstallString|REG_SZ "$windows_folder\\uninstall.exe" /S
NoModify|REG_DWORD 0x1
NoRepair|REG_DWORD 0x1
END
  # What the installer unpacks, in KiB: the game, the README and the licence.
  estimated=$(entry_value EstimatedSize) || estimated=""
  size=$(sed -n 's/^REG_DWORD 0x\([0-9a-f]*\)$/\1/p' <<<"$estimated")
  game_size=$(($(stat -c %s "$folder/tumblewood.exe") / 1024))
  if [ -z "$size" ] || [ $((16#$size)) -lt "$game_size" ]; then
    fail "EstimatedSize is \"$estimated\", less than the game alone"
  fi
}

# The game, its README, its licence and its uninstaller in the folder; the shortcut to it.
check_installed() {
  local folder=$1 file
  for file in tumblewood.exe README.md LICENSE uninstall.exe; do
    [ -f "$folder/$file" ] || fail "not installed: $folder/$file"
  done
  cmp "$source_dir/README.md" "$folder/README.md"
  cmp "$source_dir/LICENSE" "$folder/LICENSE"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut: $shortcut"
  # A shell link names its target in UTF-16 among its strings.
  iconv -f UTF-16LE -t UTF-8 -c "$shortcut" | tr -c '[:print:]' '\n' |
    grep -qiF 'tumblewood\tumblewood.exe' || fail "the shortcut does not start the game"
  check_entry "$folder"
}

# Runs the entry's QuietUninstallString, as Windows does, and waits for wine to finish.
uninstall() {
  local command arguments
  command=$(entry_value QuietUninstallString | sed 's/^REG_SZ //')
  [[ $command =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is \"$command\""
  read -ra arguments <<<"${BASH_REMATCH[2]}"
  wine "${BASH_REMATCH[1]}" "${arguments[@]}"
  wait_for_wine
}

# Nothing of the installer's left: no entry, no shortcut, in the folder only what is listed.
check_uninstalled() {
  local folder=$1 left
  shift
  ! entry_exists || fail "the Apps & features entry is still there"
  [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
  if [ $# -eq 0 ]; then
    [ ! -e "$folder" ] || fail "the empty folder $folder is still there"
    return
  fi
  left=$(cd "$folder" && find . -mindepth 1 | sort)
  kept=$(printf './%s\n' "$@" | sort)
  [ "$left" = "$kept" ] ||
    fail "the folder should hold only $*, and holds: $left"
}

case $case_name in
  lifecycle)
    install || fail "the silent install failed with $?"
    folder=$(known_folder LOCALAPPDATA)/Programs/tumblewood
    check_installed "$folder"
    echo "the entry after the install:"
    wine reg.exe query "$key" | tr -d '\r'

    cmake "-DGAME=sh;$run_under_wine;$prefix;$folder/tumblewood.exe" -DCRLF=ON \
      -DINPUT="$source_dir/tests/data/starves.in" -DEXPECTED="$source_dir/tests/data/starves.out" \
      -DOUTPUT="$work/starves.actual" -P "$source_dir/tests/run_piped.cmake" ||
      fail "the installed game played another game"

    install || fail "installing again failed with $?"
    check_installed "$folder"
    entries=$(wine reg.exe query "${key%\\*}" | tr -d '\r' | grep -ci '\\tumblewood$')
    [ "$entries" -eq 1 ] || fail "installing again left $entries entries"

    echo "the player's own" >"$folder/notes.txt"
    uninstall
    check_uninstalled "$folder" notes.txt
    left=$(ls -A "$folder")
    echo "left in $folder after the uninstall: $left"

    # Into the folder that /D= names; an uninstall that leaves it empty takes it away.
    rm "$folder/notes.txt"
    install '/D=C:\Games\tumblewood' || fail "the silent install into C:\\Games failed"
    folder=$(unix_path 'C:\Games\tumblewood')
    check_installed "$folder"
    uninstall
    check_uninstalled "$folder"
    ;;
  bad-folder)
    # C:\Games is a file, so no folder can be made in it.
    echo "not a folder" >"$drive_c/Games"
    status=0
    install '/D=C:\Games\tumblewood' || status=$?
    [ "$status" -ne 0 ] || fail "the install into a folder that cannot be made succeeded"
    default_folder=$(known_folder LOCALAPPDATA)/Programs/tumblewood
    [ ! -e "$default_folder" ] ||
      fail "the install went into the default folder instead"
    ! entry_exists || fail "the failed install made an Apps & features entry"
    [ ! -e "$shortcut" ] || fail "the failed install made a shortcut"
    printf '%s %s\n' 'the install into C:\Games\tumblewood, C:\Games a file, ended with' "$status"
    ;;
  welcome-page)
    note=$(cat "$source_dir/data/content_note.txt")
    wine "$installer" &
    # Up to a minute and a half for the first page, which a new prefix's first start delays.
    shown="" deadline=$((SECONDS + 90))
    while [ "$SECONDS" -lt "$deadline" ]; do
      # The window's words, each control's text on one line, its line breaks made spaces.
      shown=$(wine "$window_texts" "tumblewood Setup" 5 | tr -s '\r\n\t' '   ') || true
      grep -qF "$note" <<<"$shown" && break
      sleep 1
    done
    echo "the installer's first page says: $shown"
    WINEPREFIX=$prefix wineserver -k
    grep -qF "$note" <<<"$shown" || fail "the installer's first page does not say: $note"
    default_folder=$(known_folder LOCALAPPDATA)/Programs/tumblewood
    [ ! -e "$default_folder" ] ||
      fail "the installer installed before its first page was passed"
    ;;
  *) fail "unknown case $case_name" ;;
esac
wait_for_wine
