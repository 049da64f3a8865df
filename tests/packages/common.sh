# shellcheck shell=bash
# What the checks of the built packages share; each check sources it. They look at what the
# package steps of the workflows left in build/PRESET/, as a player or a packager meets it.
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# Stops, naming the packages to install, when this machine lacks a program that a check
# calls; each hidden preset named (needs-lintian, needs-deb-installed) lists some.
check_needs() {
  local report
  report=$(cmake -P cmake/preset_needs.cmake check "$@" 2>&1) && return 0
  sed -n '/needs what/,/apt-get install/p' <<<"$report" >&2
  exit 1
}

# What the desktop needs of a package or a tarball, under its share/ folder.
desktop_files=(share/applications/org.example.tumblewood.desktop
  share/metainfo/org.example.tumblewood.metainfo.xml
  share/icons/hicolor/scalable/apps/org.example.tumblewood.svg)
for size in 16 32 48 64 128 256; do
  desktop_files+=("share/icons/hicolor/${size}x$size/apps/org.example.tumblewood.png")
done

# Prints the one file in build/$1 that matches the glob $2, which that preset's workflow makes.
built_package() {
  local preset=$1 pattern=$2 found
  found=$(find "build/$preset" -maxdepth 1 -name "$pattern" -type f 2>/dev/null)
  [ -n "$found" ] || fail "no build/$preset/$pattern: make it with cmake --workflow --preset $preset"
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one build/$preset/$pattern: $(tr '\n' ' ' <<<"$found")"
  echo "$found"
}

# The Debian package named by $1, or the release workflow's.
debian_package() {
  if [ $# -gt 0 ]; then
    (cd "$caller_dir" && [ -f "$1" ] && realpath "$1") || fail "no such package: $1"
  else
    built_package release 'tumblewood_*_amd64.deb'
  fi
}

# Unpacks the tarball that the portable preset $1 made into build/$1/unpacked, and sets
# `tarball` to its name and `top` to the folder it unpacks into.
# shellcheck disable=SC2034 # both are for the checks that call it
unpack_tarball() {
  local preset=$1 path unpacked
  path=$(built_package "$preset" 'tumblewood-*-Linux-*.tar.gz')
  tarball=$(basename "$path")
  unpacked=build/$preset/unpacked
  rm -rf "$unpacked" && mkdir "$unpacked"
  tar -xzf "$path" -C "$unpacked"
  top=$unpacked/${tarball%.tar.gz}
}
