#!/usr/bin/env bash
# Plays the same long scripted sessions with the scripted driver of another
# commit and with this work tree's, and compares every screen, both logs,
# both learning files, standard error and the exit code byte for byte. Run it
# before landing any change that must not change what a player sees.
#
#   bash tests/freeze/compare_commits.sh [BASE] [SCALE]
#
# BASE: the commit to compare against (default HEAD); it is built in a
# scratch worktree. SCALE multiplies the games of the computer series
# (default 1: a few thousand games in all, about a minute). Set DRIVER to a
# scripted driver to compare instead of building this work tree's.
set -euo pipefail
base=${1:-HEAD}
scale=${2:-1}
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mktemp -d)
cleanup() {
  git -C "$top" worktree remove --force "$work/base-tree" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
jobs=$(nproc 2>/dev/null || echo 2)

build_driver() {  # SOURCE BUILD
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target rowstack-script >/dev/null
}

echo "building $base" >&2
git -C "$top" worktree add --detach "$work/base-tree" "$base" >/dev/null 2>&1
build_driver "$work/base-tree" "$work/base-build"
base_driver=$work/base-build/rowstack-script
if [ -n "${DRIVER:-}" ]; then
  new_driver=$(realpath "$DRIVER")
else
  echo "building the work tree" >&2
  build_driver "$top" "$work/new-build"
  new_driver=$work/new-build/rowstack-script
fi

# Human entries, row by row: every column once (some refused as taken or
# unplayable), a lower-case name and a name that is no cell.
moves=""
for row in 1 2 3 4 5 6; do
  for entry in D C E B F A G d x; do moves+="$entry$row\n"; done
done
moves="$moves$moves$moves"

g() { echo $(($1 * scale)); }

# Each session: NAME KEYS [KEYS ...]; every KEYS is one run of the program in
# the session's folder, so a later run reads the learning files of the
# earlier ones. Questions of type 2: use and save O's learning, use and save
# X's, O's and X's evaluation, the opening mode (Enter MATCH, R RISKY+).
sessions=(
  "computers-all-match" "\n$(g 150)\n1\n2\n\n\n\n\n\n\n\nQ\nk" "\n$(g 100)\n1\n2\n\n\n\n\n\n\nR\nQ\nk"
  "computers-learning-off" "\n$(g 200)\n1\n2\nN\nN\nN\nN\n\n\n\n\n$(g 50)\n1\n2\nN\nN\nN\nN\n\n\nR\nQ\nk"
  "computers-no-evaluation" "\n$(g 80)\n1\n2\n\n\n\n\nN\nN\n\nQ\nk" "\n$(g 80)\n1\n2\n\n\n\n\nN\n\nR\nQ\nk"
  "computers-mixed" "\n$(g 120)\n1\n2\n\nN\nN\n\n\nN\nR\n\n\n$(g 60)\n1\n2\nN\n\n\nN\nN\n\n\nQ\nk"
  "random-learning" "\n$(g 150)\n1\n3\n\n\n\nR\nQ\nk" "\n$(g 100)\n1\n3\n\n\nN\n\nQ\nk"
  "random-no-learning" "\n$(g 150)\n1\n3\nN\nN\n\n\nQ\nk"
  "human-o-first" "\n4\n1\n1\n\n\n\n\nO\n$moves"
  "human-x-first" "\n4\n1\n1\n\nN\n\nR\nX\n$moves"
  "human-no-evaluation" "\n3\n1\n1\n\n\nN\n\nO\n$moves"
  "humans" "\n3\n1\n4\n\nX\n$moves"
  "refused-answers" "\n0\n\n9\n2\ny\n \n2\n\n\n\n\n\n\n\nQ\nk"
)

play() {  # DRIVER FOLDER CLOCK KEYS...
  local driver=$1 dir=$2 clock=$3 run=0
  shift 3
  mkdir -p "$dir"
  for keys in "$@"; do
    run=$((run + 1))
    printf '%b' "$keys" >"$dir.keys$run"
    (cd "$dir" && "$driver" --clock-ms "$clock" --dir . <"$dir.keys$run" >"../$(basename "$dir").screens$run" \
      2>"../$(basename "$dir").err$run"; echo $? >"../$(basename "$dir").rc$run")
  done
}

compared=0
for clock in 1000 45296789 86399000; do
  i=0
  while [ $i -lt ${#sessions[@]} ]; do
    name=${sessions[$i]}
    runs=()
    i=$((i + 1))
    while [ $i -lt ${#sessions[@]} ] && [[ ${sessions[$i]} == \\n* ]]; do
      runs+=("${sessions[$i]}")
      i=$((i + 1))
    done
    for side in base new; do
      driver=$base_driver
      [ $side = new ] && driver=$new_driver
      play "$driver" "$work/$side/$name-$clock" "$clock" "${runs[@]}" &
    done
    wait
    compared=$((compared + 1))
  done
done

rm -f "$work"/base/*.keys* "$work"/new/*.keys*
if diff -r -q "$work/base" "$work/new"; then
  files=$(find "$work/new" -type f | wc -l)
  bytes=$(du -sb "$work/new" | cut -f1)
  echo "the same: $compared sessions, $files files, $bytes bytes"
else
  echo "they differ (the first lines that differ of each file above):" >&2
  for f in $(diff -r -q "$work/base" "$work/new" | awk '{print $2}'); do
    other=${f/\/base\//\/new\/}
    echo "== ${f#"$work/base/"}" >&2
    diff "$f" "$other" | head -n 6 >&2 || true
  done
  exit 1
fi
