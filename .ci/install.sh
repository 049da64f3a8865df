#!/usr/bin/env bash
# Installs with apt the Debian packages that the uses named (presets and checks, as
# cmake/needs.json names them; by default all) need and this machine lacks, without the
# packages that they only recommend, which no check calls on: on a fresh machine, some two
# hundred packages and two fifths of the install's time. Installs nothing when nothing
# lacks; needs root when something does.
# Usage: .ci/install.sh [USE...]
set -euo pipefail
cd "$(dirname "$0")/.."

# CMake says why, and the install fails, when the needs cannot be read (a use that
# cmake/needs.json does not name, a broken needs.json).
needs=$(cmake -P cmake/needs.cmake missing "$@") || {
  echo "install.sh: cannot read what ${*:-every preset and check} needs (see above)" >&2
  exit 1
}
mapfile -t packages < <(grep . <<<"$needs" || true)
if [ ${#packages[@]} -eq 0 ]; then
  echo "nothing to install: this machine has what ${*:-every preset and check} needs"
  exit 0
fi
echo "installing: ${packages[*]}"
[ "$EUID" -eq 0 ] || { echo "install.sh: installing needs root" >&2; exit 1; }

# Waits for another install to end rather than failing at once.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=900 "$@"
}
apt_get update
apt_get install --no-install-recommends "${packages[@]}"
