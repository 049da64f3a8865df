#!/usr/bin/env bash
# The style checks: clang-format finds no difference in any C++ source, clang-tidy no
# finding in the native sources (compiled as the sanitize preset compiles them) or the web
# front end (with emscripten's own compile flags, as the web preset compiles it), and each
# other language's linter nothing in its files: shellcheck in the shell scripts (with the
# options of .shellcheckrc), pyflakes in the Python and eslint (its recommended rules, as
# eslint.config.cjs sets them) in the JavaScript.
# Usage: tests/style.sh format|tidy [FOLDERS]|tidy-web|shellcheck|pyflakes|eslint
#   tidy configures build/tidy as the sanitize preset, and builds nothing: clang-tidy reads
#   only how each file is compiled. tidy-web needs build/web (cmake --preset web). Each
#   keeps its whole report in that folder's tidy.log. FOLDERS, a
#   regular expression such as "src/rules/", tidies only the sources under those folders.
#   eslint comes from the web-mutation preset's build, which it configures and builds.
# In a git checkout the checks read the files that git tracks; elsewhere (a source tarball)
# every file of the tree but the build folders'. A check that finds no file to read fails.
set -euo pipefail
cd -P "$(dirname "$0")/.."

fail() {
  echo "style.sh: $*" >&2
  exit 1
}

# Checks that this machine has what the checks of USE need (cmake/needs.json).
needs() {
  cmake -P cmake/needs.cmake check "$1" || fail "lacks what it needs (see above)"
}

# Lists the tree's files, one a line: in a checkout of this tree, those that git tracks;
# outside one, every file but those under build/, .git and node_modules.
tree_files() {
  local top
  top=$(git rev-parse --show-toplevel 2>/dev/null) || top=""
  if [ "$top" = "$PWD" ]; then
    git ls-files || fail "git ls-files failed"
  else
    find . \( -path ./build -o -name .git -o -name node_modules \) -prune -o -type f -print |
      sed 's|^\./||' | sort
  fi
}

# Sets the array `files` to the tree's files whose names end in one of the endings given
# ("cpp", "sh"...), or, with `--run-by INTERPRETER`, whose first line runs them with that
# interpreter (sh, bash, python3...). Fails when there are none.
files_of() {
  local endings=() interpreters=() file first
  while [ $# -gt 0 ]; do
    if [ "$1" = --run-by ]; then interpreters+=("$2"); shift; else endings+=("$1"); fi
    shift
  done
  local listed
  listed=$(tree_files) || fail "cannot list the tree's files"
  files=()
  while IFS= read -r file; do
    if [[ " ${endings[*]} " == *" ${file##*.} "* ]]; then
      files+=("$file")
    elif [ ${#interpreters[@]} -gt 0 ] && [ -f "$file" ]; then
      first=""
      IFS= read -r first <"$file" || true  # a file of one line without its line end
      # "#!/bin/sh", "#!/bin/bash -e", "#!/usr/bin/env python3": the interpreter's name.
      if [[ $first =~ ^#![[:space:]]*([^[:space:]]*/)?(env[[:space:]]+)?([a-z0-9]+) ]] &&
        [[ " ${interpreters[*]} " == *" ${BASH_REMATCH[3]} "* ]]; then
        files+=("$file")
      fi
    fi
  done <<<"$listed"
  [ ${#files[@]} -gt 0 ] ||
    fail "found no files ending in ${endings[*]}${interpreters[*]:+ or run by ${interpreters[*]}}"
}

# Runs clang-tidy over the sources under the folders matched by $2 as the build in $1
# compiles them, with the extra compiler flags given after those two; prints only the
# findings, and keeps the whole report in $1's tidy.log.
tidy() {
  local build=$1 sources=$2 log=$1/tidy.log
  shift 2
  [ -f "$build/compile_commands.json" ] || fail "no $build/compile_commands.json: configure that preset first"
  ! grep -q '/Unity/unity_' "$build/compile_commands.json" ||
    fail "$build compiles files as one unit, which clang-tidy would read in place of them"
  run-clang-tidy -quiet -j 2 -p "$build" "${@/#/-extra-arg=}" "$PWD/$sources" >"$log" 2>&1 || {
    grep -E 'warning:|error:' "$log" || cat "$log"
    fail "clang-tidy finds fault (the whole report: $log)"
  }
}

case "${1-}" in
  format)
    needs style
    files_of cpp h
    clang-format --dry-run -Werror "${files[@]}"
    echo "clang-format: no difference in ${#files[@]} files"
    ;;
  tidy)
    needs style
    cmake --preset sanitize -B build/tidy -DTUMBLEWOOD_UNITY_TESTS=OFF >/dev/null ||
      fail "could not configure build/tidy"
    tidy build/tidy "${2:-(src|tests|fuzz|bench)/}"
    echo "clang-tidy: no findings"
    ;;
  tidy-web)
    needs style
    command -v em++ >/dev/null || fail "needs em++ (emscripten)"
    flags=$(NODE_PATH=/usr/share/nodejs em++ --cflags) || fail "em++ --cflags failed"
    read -ra emscripten_flags <<<"$flags"
    tidy build/web "src/web/" "${emscripten_flags[@]}"
    echo "clang-tidy (web): no findings"
    ;;
  shellcheck)
    needs shellcheck
    files_of sh --run-by sh --run-by bash --run-by dash
    shellcheck "${files[@]}"
    echo "shellcheck: no findings in ${#files[@]} files"
    ;;
  pyflakes)
    needs pyflakes
    files_of py --run-by python3 --run-by python
    pyflakes3 "${files[@]}"
    echo "pyflakes: no findings in ${#files[@]} files"
    ;;
  eslint)
    needs eslint
    files_of js mjs cjs
    # eslint is a dev dependency of the site, which the web-mutation preset installs with the
    # rest into build/npm (again only when the lock file changes); eslint.config.cjs finds its
    # modules through NODE_PATH.
    { cmake --preset web-mutation >/dev/null && cmake --build --preset web-mutation; } ||
      fail "cannot install the site's dev dependencies (see above)"
    packages=$(sed -n 's/^TUMBLEWOOD_NPM_PACKAGES:PATH=//p' build/web-mutation/CMakeCache.txt)
    modules=$packages/node_modules
    [ -x "$modules/.bin/eslint" ] || fail "finds no eslint in $modules"
    NODE_PATH=$modules "$modules/.bin/eslint" --max-warnings 0 "${files[@]}"
    echo "eslint: no findings in ${#files[@]} files"
    ;;
  *) fail "usage: tests/style.sh format|tidy [FOLDERS]|tidy-web|shellcheck|pyflakes|eslint" ;;
esac
