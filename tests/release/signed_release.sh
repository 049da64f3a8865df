#!/usr/bin/env bash
# The release as a packager meets it. With a throwaway key (no passphrase, expiring in a
# day) in a temporary GNUPGHOME, makes a signed release with packaging/make-release, from
# build folders that the workflows have already built, and checks:
#   - that make-release stops with its usage on an option it does not know, and at once on
#     a key that gpg cannot sign with, leaving build/dist as it was;
#   - that gpgv, given only the exported public key, accepts both signatures, and refuses a
#     file with one byte changed and a file signed by another key;
#   - that uscan (devscripts), given tests/release/debian (a watch file with
#     pgpsigurlmangle, a changelog of an older version, a source format) and the public
#     key as debian/upstream/signing-key.asc, downloads the source tarball from build/dist served
#     on 127.0.0.1 and verifies it, and that it refuses a tampered tarball. What uscan
#     prints is shown, and kept in build/release-checks/.
# Leaves the signed release in build/dist.
#
# Run alone: tests/release/signed_release.sh (after the release presets' workflows have
# built their folders; needs gpg, gpgv, devscripts and python3).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."

fail() {
  echo "signed_release.sh: $*" >&2
  exit 1
}

cmake -P cmake/needs.cmake check release-checks || fail "lacks what it needs (see above)"

logs=$PWD/build/release-checks
mkdir -p "$logs"
work=$(mktemp -d "${TMPDIR:-/tmp}/tumblewood-signing.XXXXXX")
export GNUPGHOME=$work/gnupg
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  gpgconf --kill gpg-agent 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$GNUPGHOME"

# Makes a key without a passphrase that expires in a day; prints its fingerprint.
throwaway_key() {
  gpg --batch --quiet --passphrase '' --quick-gen-key "$1" ed25519 sign 1d 2>/dev/null
  gpg --quiet --list-secret-keys --with-colons "$1" 2>/dev/null |
    awk -F: '$1 == "fpr" { print $10; exit }'
}

key=$(throwaway_key "tumblewood test release <release-test@example.org>")
other_key=$(throwaway_key "someone else <someone-else@example.org>")
gpg --export "$key" >"$work/release-key.gpg"
gpg --armor --export "$key" >"$work/release-key.asc"

echo "== make-release refuses what makes no release, before building"
mkdir -p build/dist
touch build/dist/untouched
expect_refusal() {
  local status=0
  packaging/make-release "$@" >"$work/refused.out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "make-release $* exited 0"
  [ -e build/dist/untouched ] || fail "make-release $* touched build/dist"
  grep -q 'configure\|Building' "$work/refused.out" && fail "make-release $* began to build"
  local first
  first=$(head -1 "$work/refused.out")
  echo "make-release $*: refused ($status): $first"
}
expect_refusal --no-tests --bogus
grep -qx 'usage: packaging/make-release \[--no-tests\] \[--sign KEY\]' "$work/refused.out" ||
  fail "make-release does not show its usage on an unknown option"
expect_refusal --no-tests --sign
expect_refusal --no-tests --sign "no such key <nobody@example.org>"

echo "== a signed release, with the throwaway key $key"
packaging/make-release --sign "$key" --no-tests >"$logs/make-release.log" 2>&1 ||
  fail "make-release --sign failed: see $logs/make-release.log"
version=$(sed -n 's/^project(tumblewood VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tarball=tumblewood-$version.tar.gz
dist=build/dist
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "build/dist/SHA256SUMS does not check"
grep -q '\.asc$' "$dist/SHA256SUMS" && fail "SHA256SUMS lists a signature"
grep -q " $tarball\$" "$dist/SHA256SUMS" || fail "SHA256SUMS does not list $tarball"

echo "== gpgv, with the public key alone"
# gpgv reads no keyring but this one, in a home of its own.
verify() {
  GNUPGHOME=$work/gpgv-home gpgv --keyring "$work/release-key.gpg" "$1" "$2" 2>"$work/gpgv.out"
}
mkdir -m 700 "$work/gpgv-home"
for file in "$tarball" SHA256SUMS; do
  verify "$dist/$file.asc" "$dist/$file" || { cat "$work/gpgv.out"; fail "gpgv refuses $file"; }
  good=$(grep 'Good signature' "$work/gpgv.out") ||
    fail "gpgv accepts $file.asc without a good signature: $(<"$work/gpgv.out")"
  echo "gpgv accepts $file.asc: $good"
done
# One byte of the tarball changed, in its middle.
cp "$dist/$tarball" "$work/tampered.tar.gz"
python3 -c 'import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 2] ^= 1
open(path, "wb").write(data)' "$work/tampered.tar.gz"
cmp -s "$dist/$tarball" "$work/tampered.tar.gz" && fail "the tarball was not changed"
verify "$dist/$tarball.asc" "$work/tampered.tar.gz" && fail "gpgv accepts a changed tarball"
bad=$(grep 'BAD' "$work/gpgv.out") ||
  fail "gpgv refuses the changed tarball, but not for a bad signature: $(<"$work/gpgv.out")"
echo "gpgv refuses the tarball with one byte changed: $bad"
gpg --local-user "$other_key" --armor --detach-sign --output "$work/other.asc" "$dist/SHA256SUMS"
verify "$work/other.asc" "$dist/SHA256SUMS" && fail "gpgv accepts another key's signature"
refusal=$(grep -m1 'No public key\|Can.t check' "$work/gpgv.out" || true)
echo "gpgv refuses SHA256SUMS signed by another key: $refusal"

# Runs uscan as a packager does, in a copy of tests/release/debian that trusts the release
# key, against the folder $1 served on 127.0.0.1; its output goes to $2. Fails as uscan does.
uscan_against() {
  local served=$1 log=$2 package=$work/package port
  rm -rf "$package" "$work/downloads" && mkdir -p "$package" "$work/downloads"
  cp -R tests/release/debian "$package/"
  mkdir "$package/debian/upstream"
  cp "$work/release-key.asc" "$package/debian/upstream/signing-key.asc"
  python3 -u -m http.server --bind 127.0.0.1 --directory "$served" 0 >"$work/server.out" 2>&1 &
  server=$!
  for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.out")
    [ -z "$port" ] || break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the HTTP server did not start: $(<"$work/server.out")"
  sed "s/@PORT@/$port/" tests/release/debian/watch >"$package/debian/watch"
  local status=0
  (cd "$package" && uscan --no-conf --verbose --destdir "$work/downloads") >"$log" 2>&1 ||
    status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
  return "$status"
}

echo "== uscan fetches the release and verifies its signature"
uscan_against "$dist" "$logs/uscan-accepted.log" ||
  { cat "$logs/uscan-accepted.log"; fail "uscan refuses the signed release"; }
cat "$logs/uscan-accepted.log"
cmp "$dist/$tarball" "$work/downloads/$tarball" || fail "uscan downloaded another tarball"
grep -q 'Good signature' "$logs/uscan-accepted.log" || fail "uscan did not check the signature"

echo "== uscan, served a tampered tarball, refuses it"
mkdir "$work/tampered-dist"
cp "$dist/$tarball.asc" "$work/tampered-dist/"
cp "$work/tampered.tar.gz" "$work/tampered-dist/$tarball"
uscan_against "$work/tampered-dist" "$logs/uscan-refused.log" &&
  { cat "$logs/uscan-refused.log"; fail "uscan accepts a tampered tarball"; }
cat "$logs/uscan-refused.log"
grep -q 'OpenPGP signature did not verify' "$logs/uscan-refused.log" ||
  fail "uscan failed on the tampered tarball, but not for its signature"
echo "the signed release checks as a packager checks it"
