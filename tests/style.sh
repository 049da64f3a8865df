#!/usr/bin/env bash
# The style checks: clang-format finds no difference in any C++ source, and clang-tidy no
# finding in the native sources (compiled as the sanitize preset compiles them) or the web
# front end (with emscripten's own compile flags, as the web preset compiles it).
# Usage: tests/style.sh format|tidy [FOLDERS]|tidy-web
#   tidy needs build/sanitize (cmake --preset sanitize), tidy-web build/web
#   (cmake --preset web); each keeps its whole report in that folder's tidy.log. FOLDERS, a
#   regular expression such as "src/rules/", tidies only the sources under those folders.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "style.sh: $*" >&2
  exit 1
}

cmake -P cmake/needs.cmake check style || fail "lacks what it needs (see above)"

# Runs clang-tidy over the sources under the folders matched by $2 as the build in $1
# compiles them, with the extra compiler flags given after those two; prints only the
# findings, and keeps the whole report in $1's tidy.log.
tidy() {
  local build=$1 sources=$2 log=$1/tidy.log
  shift 2
  [ -f "$build/compile_commands.json" ] || fail "no $build/compile_commands.json: configure that preset first"
  run-clang-tidy -quiet -j 2 -p "$build" "${@/#/-extra-arg=}" "$PWD/$sources" >"$log" 2>&1 || {
    grep -E 'warning:|error:' "$log" || cat "$log"
    fail "clang-tidy finds fault (the whole report: $log)"
  }
}

case "${1-}" in
  format)
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
    clang-format --dry-run -Werror "${sources[@]}"
    echo "clang-format: no difference"
    ;;
  tidy)
    tidy build/sanitize "${2:-(src|tests|fuzz|bench)/}"
    echo "clang-tidy: no findings"
    ;;
  tidy-web)
    command -v em++ >/dev/null || fail "needs em++ (emscripten)"
    read -ra emscripten_flags <<<"$(NODE_PATH=/usr/share/nodejs em++ --cflags)"
    tidy build/web "src/web/" "${emscripten_flags[@]}"
    echo "clang-tidy (web): no findings"
    ;;
  *) fail "usage: tests/style.sh format|tidy [FOLDERS]|tidy-web" ;;
esac
