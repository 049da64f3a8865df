#!/usr/bin/env bash
# Replays the seed corpus through a fuzz target built with clang's source coverage, prints the
# line coverage of the game's core (src/rules and src/game) and every line that it does not
# reach, and fails when such a line is not in fuzz/unreached.txt, which lists the lines that
# no input can reach, each with its reason; or when a line listed there is reached after all.
# Usage: coverage.sh FUZZ_TARGET WORK_FOLDER
set -euo pipefail
target=$(realpath "$1")
work=$(realpath -m "$2")
# The coverage build names its sources from the source folder, as "./src/...".
cd "$(dirname "$0")/.."

rm -rf "$work" && mkdir -p "$work"
# Each seed once, as a file of its own: a run of the fuzzer's would add inputs of its making.
LLVM_PROFILE_FILE="$work/seeds.profraw" "$target" fuzz/corpus/* >"$work/replay.log" 2>&1 || {
  cat "$work/replay.log"
  exit 1
}
llvm-profdata-14 merge -sparse -o "$work/seeds.profdata" "$work/seeds.profraw"
# Everything but the harness: the core's own files, and the inline code of its headers.
coverage=("$target" -instr-profile="$work/seeds.profdata" --ignore-filename-regex='^(\./)?fuzz/')

llvm-cov-14 report --show-region-summary=false --show-branch-summary=false "${coverage[@]}"

# Every line not reached, as FILE:LINE, then the line itself.
llvm-cov-14 export -format=lcov "${coverage[@]}" >"$work/seeds.lcov"
awk -F '[:,]' '
  $1 == "SF" { file = substr($2, 1, 2) == "./" ? substr($2, 3) : $2 }
  $1 == "DA" && $3 == 0 { print file ":" $2 }' "$work/seeds.lcov" >"$work/unreached"
listed=$(grep -v -e '^#' -e '^$' fuzz/unreached.txt || true)
lines=$(awk -F : '$1 == "LF" { n += $2 } END { print n }' "$work/seeds.lcov")
status=0
echo
unreached=$(wc -l <"$work/unreached")
listed_count=$(grep -c . <<<"$listed" || true)  # grep -c fails when it counts none
echo "Lines of src/rules and src/game reached: $((lines - unreached)) of" \
  "$lines; $listed_count listed in fuzz/unreached.txt. Not reached:"
while IFS=: read -r file line; do
  if grep -qx "$file:$line" <<<"$listed"; then
    note="listed"
  else
    note="NOT LISTED"
    status=1
  fi
  text=$(sed -n "${line}s/^ *//p" "$file")
  printf '%s:%s (%s): %s\n' "$file" "$line" "$note" "$text"
done <"$work/unreached"
for entry in $listed; do
  if ! grep -qx "$entry" "$work/unreached"; then
    echo "$entry is listed in fuzz/unreached.txt but reached: take it off the list"
    status=1
  fi
done
exit $status
