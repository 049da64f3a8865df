#!/usr/bin/env bash
# The Debian package holds the menu entry, the metainfo and the icons under /usr/share.
# Usage: tests/packages/deb_contents.sh PACKAGE.deb
# shellcheck source=tests/packages/common.sh
source "$(dirname "$0")/common.sh"

deb=$(package_file "$@")
deb_files=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in "${desktop_files[@]}"; do
  grep -qx "\./usr/$file" <<<"$deb_files" || fail "not in $deb: /usr/$file"
done
echo "$deb holds the menu entry, the metainfo and the icons"
