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
# calls; the uses named (lintian, deb-installed) are cmake/needs.json's.
check_needs() {
  cmake -P cmake/needs.cmake check "$@" || fail "lacks what it needs (see above)"
}

# What the desktop needs of a package or a tarball, under its share/ folder.
desktop_files=(share/applications/org.example.tumblewood.desktop
  share/metainfo/org.example.tumblewood.metainfo.xml
  share/icons/hicolor/scalable/apps/org.example.tumblewood.svg)
for size in 16 32 48 64 128 256; do
  desktop_files+=("share/icons/hicolor/${size}x$size/apps/org.example.tumblewood.png")
done

# The package file $1, as its check was given it: CI names each by the version and machine
# that it must carry, so that a package made under another name is not found.
package_file() {
  [ $# -gt 0 ] || fail "name the package file to check"
  (cd "$caller_dir" && [ -f "$1" ] && realpath "$1") || fail "no such package: $1"
}

# Unpacks the tarball $1 into a folder beside it, and sets `tarball` to its name and `top` to
# the folder it unpacks into.
unpack_tarball() {
  local path unpacked
  path=$(package_file "$@")
  tarball=$(basename "$path")
  unpacked=$(dirname "$path")/unpacked
  rm -rf "$unpacked" && mkdir "$unpacked"
  tar -xzf "$path" -C "$unpacked"
  top=$unpacked/${tarball%.tar.gz}
  [ -d "$top" ] || fail "$tarball does not unpack into ${tarball%.tar.gz}/"
}
