#!/usr/bin/env bash
# Games per second of a whole series of 1000 computer-v-computer games (type
# 2) at play speed 1 in the scripted driver, with learning off and with
# learning on (both sides using and saving their files), the files starting
# empty every run. Every move prints the board, runs the per-move log (which
# re-scores both sides and appends a line) and, with learning on, looks the
# board up in both learning files. The two kinds of run take turns, so that
# both see the same load of a shared machine; the best of the runs counts.
# Usage: bench/series_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
driver=$(cd "$build" && pwd)/rowstack-script
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

games=1000
# Keys: start, games, speed, type 2, then the four learning answers (use and
# save for O, then for X), the two evaluation answers, match mode; Q and a
# key end the program after the series.
keys_for() {
  local learning
  if [ "$1" = on ]; then learning=$'\n\n\n\n'; else learning=$'N\nN\nN\nN\n'; fi
  printf '\n%s\n1\n2\n%sY\nY\n\nQ\nx' "$games" "$learning"
}

declare -A best
for ((i = 0; i < runs; i++)); do
  for mode in off on; do
    rm -f "$work"/*
    start=$(date +%s%N)
    keys_for "$mode" | "$driver" --dir "$work" --clock-ms $((1000 + 997 * i)) >/dev/null
    end=$(date +%s%N)
    played=$(grep -c -- '^ -----' "$work/LASTGAMESSAVED.TXT")
    [ "$mode" = off ] && log_lines=$(wc -l < "$work/LASTGAMESSAVED.TXT")
    [ "$played" -eq "$games" ] || { echo "series_bench: learning $mode played $played games, not $games" >&2; exit 1; }
    if [ "$mode" = on ] && ! [ -s "$work/RORUZO8Z8UDOZ1.TXT" ]; then
      echo "series_bench: learning on wrote no learning file" >&2
      exit 1
    fi
    ns=$((end - start))
    if [ -z "${best[$mode]:-}" ] || [ "$ns" -lt "${best[$mode]}" ]; then best[$mode]=$ns; fi
  done
done

report() {  # mode goal
  awk -v ns="${best[$1]}" -v g="$games" -v mode="$1" -v goal="$2" -v runs="$runs" 'BEGIN {
    rate = g / (ns / 1e9)
    printf "series_bench: %d games of type 2, learning %-3s: %7.1f ms, %5.0f games/s (best of %d; goal at least %d games/s)\n",
           g, mode, ns / 1e6, rate, runs, goal }'
}
report off 4000
report on 2500

# The file calls of the series with learning off, timed alone in this run:
# one games-log line per move and per game end, one board-log entry per game,
# and a look at each side's absent learning file per move.
calls=$(cd "$build" && pwd)/bench/file_calls_bench
if [ -x "$calls" ]; then
  "$calls" --benchmark_format=csv 2>/dev/null | awk -F, -v lines="$log_lines" -v g="$games" -v ns="${best[off]}" '
    /"BM_GamesLogLine"/ { line_ns = $3 }
    /"BM_MissingLearningFile"/ { stat_ns = $3 }
    END {
      moves = lines - g
      floor_ns = (lines + g) * line_ns + 2 * moves * stat_ns
      printf "series_bench: learning off, its %d log writes (%.1f us each) and %d looks at absent learning files (%.1f us each) alone: %.1f ms, %.0f games/s at most; the rest of the series %.1f ms\n",
             lines + g, line_ns / 1e3, 2 * moves, stat_ns / 1e3, floor_ns / 1e6, g / (floor_ns / 1e9), (ns - floor_ns) / 1e6 }'
fi
