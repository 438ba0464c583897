#!/usr/bin/env bash
# A move's computing, counted rather than timed: the instructions and the
# allocations of a 100-game computer-v-computer series (type 2) at play speed
# 1 less those of a 1-game series, divided by the moves between them, with
# learning off and with learning on (both sides using and saving their files,
# which start empty). valgrind's callgrind counts the instructions, which are
# the same from run to run whatever else the machine does.
# Usage: bench/move_cost.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
driver=$(cd "$build" && pwd)/rowstack-script
if ! command -v valgrind >/dev/null; then
  echo "move_cost: valgrind is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The calls to malloc, calloc and realloc in a callgrind output file, whose
# function names are given once by number and then by the number alone.
count_allocations() {
  awk '
    function name_of(s,   id, rest) {
      if (match(s, /^\([0-9]+\)/)) {
        id = substr(s, RSTART, RLENGTH); rest = substr(s, RLENGTH + 2)
        if (rest != "") names[id] = rest
        return names[id]
      }
      return s
    }
    /^fn=/ { name_of(substr($0, 4)); next }
    /^cfn=/ { callee = name_of(substr($0, 5)); next }
    /^calls=/ {
      if (callee == "malloc" || callee == "calloc" || callee == "realloc") { split(substr($0, 7), n, " "); total += n[1] }
    }
    END { print total + 0 }' "$1"
}

# measure GAMES on|off: prints instructions, allocations and moves.
measure() {
  local games=$1 mode=$2 dir="$work/$1-$2" learning
  mkdir -p "$dir"
  if [ "$mode" = on ]; then learning=$'\n\n\n\n'; else learning=$'N\nN\nN\nN\n'; fi
  printf '\n%s\n1\n2\n%sY\nY\n\nQ\nx' "$games" "$learning" >"$dir.keys"
  valgrind --tool=callgrind --callgrind-out-file="$dir.out" "$driver" --dir "$dir" --clock-ms 45296789 \
    <"$dir.keys" >/dev/null 2>"$dir.err"
  local instructions moves
  instructions=$(awk '/^(summary|totals):/ { print $2; exit }' "$dir.out")
  moves=$(grep -c 'MOVENUM' "$dir/LASTGAMESSAVED.TXT")
  echo "$instructions $(count_allocations "$dir.out") $moves"
}

report() {  # mode instruction-goal
  read -r long_ir long_alloc long_moves < <(measure 100 "$1")
  read -r short_ir short_alloc short_moves < <(measure 1 "$1")
  awk -v li="$long_ir" -v si="$short_ir" -v la="$long_alloc" -v sa="$short_alloc" -v lm="$long_moves" \
    -v sm="$short_moves" -v mode="$1" -v goal="$2" 'BEGIN {
      moves = lm - sm
      printf "move_cost: learning %-3s: %6.0f instructions a move (goal at most %d), %5.2f allocations a move (goal at most 1), over %d moves\n",
             mode, (li - si) / moves, goal, (la - sa) / moves, moves }'
}
report off 12000
report on 14000
