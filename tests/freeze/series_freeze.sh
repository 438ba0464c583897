#!/usr/bin/env bash
# Holds the game's behaviour still: a few short scripted series (every game
# type, learning on, two clocks) whose screens, both logs, both learning files
# and exit codes must hash as recorded in expected.md5 next to this script.
#
#   bash tests/freeze/series_freeze.sh build/rowstack-script           check
#   bash tests/freeze/series_freeze.sh build/rowstack-script --update  record
#
# Record anew only when behaviour changes on purpose (for example when
# data/recorded_games.txt changes, which changes computer play), and say so in
# the commit.
set -euo pipefail
driver=$(realpath "$1")
mode=${2:-check}
expected="$(dirname "$(realpath "$0")")/expected.md5"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME CLOCK KEYS: one series in a folder of its own.
run() {
  local dir="$work/$1"
  mkdir -p "$dir"
  printf '%b' "$3" >"$work/$1.keys"
  (cd "$dir" && "$driver" --clock-ms "$2" --dir . <"$work/$1.keys" >screens 2>err; echo $? >rc)
}

# Human entries, row by row: each column once (some refused as taken or
# unplayable), a lower-case name and a name that is no cell. They run out in
# the second game, which ends the program as a closed window does.
moves=""
for row in 1 2 3 4 5 6; do
  for entry in D C E B F A G d x; do moves+="$entry$row\n"; done
done

clock_a=45296789
clock_b=1000
# Computer against computer, every option on: a MATCH series, then a RISKY+
# series that reads what the first one learned.
run computers "$clock_a" "\n40\n1\n2\n\n\n\n\n\n\n\n\n\n25\n1\n2\n\n\n\n\n\n\nR\nQ\nk"
# Random player against the computer, learning on, RISKY+.
run random "$clock_b" "\n30\n1\n3\n\n\n\nR\nQ\nk"
# A human against the computer, learning on, the human first.
run human "$clock_b" "\n3\n1\n1\n\n\n\n\nO\n$moves"
# Two humans, learning saved, X first.
run humans "$clock_a" "\n2\n1\n4\n\nX\n$moves"

actual=$(cd "$work" && find . -mindepth 2 -type f | LC_ALL=C sort | xargs md5sum)
if [ "$mode" = --update ]; then
  printf '%s\n' "$actual" >"$expected"
  echo "recorded $expected"
  exit 0
fi
if ! diff <(printf '%s\n' "$actual") "$expected"; then
  echo "the scripted series differ from the recorded behaviour (lines < are this build's)" >&2
  exit 1
fi
