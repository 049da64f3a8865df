#!/usr/bin/env bash
# The style checks: clang-format finds no difference in any C++ source, clang-tidy no
# finding in the native sources (compiled as the sanitize preset compiles them) or the web
# front end (with emscripten's own compile flags, as the web preset compiles it), and each
# other language's linter nothing in its files: shellcheck in the shell scripts (with the
# options of .shellcheckrc), pyflakes in the Python and eslint (its recommended rules, as
# eslint.config.cjs sets them) in the JavaScript.
# Usage: tests/style.sh format|tidy [FOLDERS]|tidy-web|shellcheck|pyflakes|eslint
#   tidy configures build/tidy and build/tidy-files as the sanitize preset (the test files
#   compiled as one unit, and each alone), and builds nothing: clang-tidy reads only how
#   each file is compiled. tidy-web needs build/web (cmake --preset web). Each keeps its
#   whole report in that folder's tidy.log. FOLDERS, a regular expression such as
#   "src/rules/", tidies only the sources under those folders.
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

# The files that the build folder $1 compiles, one a line, as its compile commands name them.
compiled_files() {
  [ -f "$1/compile_commands.json" ] || fail "no $1/compile_commands.json: configure that preset first"
  sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$1/compile_commands.json"
}

# Runs clang-tidy over the files given after `--`, as the build folder $1 compiles them, with
# run-clang-tidy's options given before it; prints only the findings, keeps the whole
# report in $1's tidy.log, and returns 1 on a finding. Fails when it is given no file.
tidy() {
  local build=$1 log=$1/tidy.log options=() files=() file
  shift
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  [ $# -gt 0 ] || fail "finds no file to tidy in $build"
  for file in "$@"; do  # each file's name as a regular expression that matches it alone
    # shellcheck disable=SC2001 # a class of characters, each escaped
    files+=("^$(sed 's/[][\.^$*+?(){}|]/\\&/g' <<<"$file")\$")
  done
  run-clang-tidy -quiet -j 2 -p "$build" "${options[@]}" "${files[@]}" >"$log" 2>&1 || {
    grep -E 'warning:|error:' "$log" || cat "$log"
    echo "style.sh: clang-tidy finds fault (the whole report: $log)" >&2
    return 1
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
    folders=$PWD/${2:-(src|tests|fuzz|bench)/}
    # Two folders configured as the sanitize preset, which build nothing: build/tidy compiles
    # the test files as one unit, as every preset does, and build/tidy-files each alone.
    cmake --preset sanitize -B build/tidy -DTUMBLEWOOD_UNITY_TESTS=ON >/dev/null ||
      fail "could not configure build/tidy"
    cmake --preset sanitize -B build/tidy-files -DTUMBLEWOOD_UNITY_TESTS=OFF >/dev/null ||
      fail "could not configure build/tidy-files"
    compiled=$(compiled_files build/tidy) || fail "cannot read build/tidy's compile commands"
    mapfile -t alone < <(grep -v '/Unity/unity_' <<<"$compiled" | grep -E "^$folders" || true)
    units=() members=()
    while IFS= read -r unit; do
      mapfile -t in_unit < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$unit" | grep -E "^$folders" || true)
      [ ${#in_unit[@]} -gt 0 ] || continue
      units+=("$unit")
      members+=("${in_unit[@]}")
    done < <(grep '/Unity/unity_' <<<"$compiled" || true)
    # Every check over the sources and the units of test files, whose checks then walk
    # GoogleTest's and the standard library's headers once a unit, not once a file. A unit's
    # own #include of each test file is how CMake writes it, not a finding.
    printf '%s\n' "# CMake's units of test files #include each file: not a finding." \
      "InheritParentConfig: true" "Checks: -bugprone-suspicious-include" >build/tidy/.clang-tidy
    found=0
    tidy build/tidy -- "${alone[@]}" "${units[@]}" || found=1
    # The static analyser looks only at the functions of the file that it is given, so it
    # reads each test file alone, with the check of what a file includes (and the compiler,
    # which fails a test file that lacks an #include).
    if [ ${#members[@]} -gt 0 ]; then
      checks=$(clang-tidy --list-checks -p build/tidy-files "${members[0]}" |
        sed -n 's/^ *\(clang-analyzer-.*\|bugprone-suspicious-include\)$/\1/p' | paste -sd, -) ||
        fail "cannot list the checks of ${members[0]}"
      [ -n "$checks" ] || fail "finds no static analyser check for ${members[0]}"
      tidy build/tidy-files -checks="-*,$checks" -- "${members[@]}" || found=1
    fi
    [ "$found" = 0 ] || fail "clang-tidy finds fault (see above)"
    unit_word=units
    [ ${#units[@]} -ne 1 ] || unit_word=unit
    echo "clang-tidy: no findings in ${#alone[@]} sources, ${#units[@]} $unit_word of test" \
      "files and ${#members[@]} test files alone"
    ;;
  tidy-web)
    needs style
    command -v em++ >/dev/null || fail "needs em++ (emscripten)"
    flags=$(NODE_PATH=/usr/share/nodejs em++ --cflags) || fail "em++ --cflags failed"
    read -ra emscripten_flags <<<"$flags"
    compiled=$(compiled_files build/web) || fail "cannot read build/web's compile commands"
    mapfile -t web_sources < <(grep "^$PWD/src/web/" <<<"$compiled" || true)
    tidy build/web "${emscripten_flags[@]/#/-extra-arg=}" -- "${web_sources[@]}" ||
      fail "clang-tidy finds fault (see above)"
    echo "clang-tidy (web): no findings in ${#web_sources[@]} sources"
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
