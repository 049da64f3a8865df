#!/usr/bin/env bash
# The release made again from its source tarball alone, and compared with this clone's: a
# release is a function of its source, and the tarball holds all that a build and its tests
# need. Unpacks build/dist's tumblewood-VERSION.tar.gz in a fresh folder, at another path,
# on another file system where there is one (tmpfs lists a folder in another order than ext4
# does, and gives folders other sizes), and there, with no git on the PATH and no .git, runs
# the release workflow with its tests, then packaging/make-release --no-tests: under umask
# 002 rather than 022, in Kiritimati's zone, UTC+14 (in POSIX form, which needs no tzdata),
# and, when run as root, as the user nobody. Every release file (the signatures aside) and
# every file of the web site must be the same bytes in both builds; diffoscope shows where
# any differs.
#
# Run alone: tests/release/rebuild_from_source.sh, after packaging/make-release has made
# the release in build/dist at this commit. It needs what make-release needs.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."

fail() {
  echo "rebuild_from_source.sh: $*" >&2
  exit 1
}

dist=build/dist
[ -f "$dist/SHA256SUMS" ] || fail "finds no release in $dist: run packaging/make-release first"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "$dist/SHA256SUMS does not check"
version=$(sed -n 's/^project(tumblewood VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tarball=$dist/tumblewood-$version.tar.gz
[ -f "$tarball" ] || fail "finds no source tarball $tarball"

parent=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && parent=/dev/shm
root=$(mktemp -d "$parent/tumblewood-rebuild.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/another/path"
tar -xzf "$tarball" -C "$root/another/path"
rebuild=$root/another/path/tumblewood-$version

# As nobody when run as root, so that nothing depends on the builder's rights.
as_builder=()
if [ "$EUID" -eq 0 ]; then
  as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# A PATH with every program of this one but git's: a folder of links to them, where a name
# found earlier on the PATH wins, as it does on the PATH. A folder that the builder cannot
# enter (one in root's home, say) is left out: its links would lead nowhere for the builder.
bin=$root/bin
mkdir "$bin"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  [ -d "$dir" ] || continue
  "${as_builder[@]}" test -x "$dir" || continue
  ln -s "$dir"/* "$bin"/ 2>/dev/null || true # names already linked stay as they are
done
rm -f "$bin"/git "$bin"/git-*
PATH=$bin command -v git >/dev/null && fail "git is still on the PATH made without it"
[ ${#as_builder[@]} -eq 0 ] || chown -R nobody:nogroup "$root"

echo "== the release workflow, then the release, in $rebuild, with no git"
(umask 002 && cd "$rebuild" && "${as_builder[@]}" env -u SOURCE_DATE_EPOCH -u GNUPGHOME \
  HOME="$root" PATH="$bin" TZ=LINT-14 \
  bash -c 'cmake --workflow --preset release && packaging/make-release --no-tests') </dev/null

echo "== the two builds compared"
# The release files but the signatures, and the web site's files.
release_files() {
  (cd "$1" && find build/dist build/web/site -type f ! -name '*.asc' | LC_ALL=C sort)
}
made_here=$(release_files .) || fail "cannot list this clone's release files"
made_there=$(release_files "$rebuild") || fail "cannot list the rebuild's release files"
[ -n "$made_here" ] || fail "this clone made no release files"
diff -u --label clone --label tarball /dev/fd/3 /dev/fd/4 3<<<"$made_here" 4<<<"$made_there" ||
  fail "the two builds made different sets of release files"
(cd "$rebuild/$dist" && sha256sum -c "$OLDPWD/$dist/SHA256SUMS") ||
  fail "the release from the tarball does not check against this clone's SHA256SUMS"
mapfile -t release <<<"$made_here"
differing=0
for file in "${release[@]}"; do
  cmp -s "$file" "$rebuild/$file" && continue
  differing=$((differing + 1))
  echo "differs between the two builds: $file"
  if command -v diffoscope >/dev/null; then
    diffoscope "$file" "$rebuild/$file" </dev/null || true
  else
    echo "(diffoscope, from Debian's diffoscope-minimal, would show where)"
  fi
done
[ "$differing" -eq 0 ] || fail "$differing release files differ between the two builds"
deb=tumblewood_${version}_amd64.deb
sum_here=$(sha256sum <"$dist/$deb")
sum_there=$(sha256sum <"$rebuild/$dist/$deb")
echo "the Debian package, from the clone:   $sum_here"
echo "the Debian package, from the tarball: $sum_there"
echo "the same bytes in both builds: all ${#release[@]} files (the release files, the site's)"
