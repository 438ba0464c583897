#!/usr/bin/env bash
# Games per second of a whole series of 1000 computer-v-computer games (type
# 2) at play speed 1 in the scripted driver, with learning off and with
# learning on (both sides using and saving their files), the files starting
# empty every run; and how near each comes to the speed that its file calls
# alone allow. Every move prints the board, runs the per-move log (which
# evaluates both sides and appends a line) and looks both learning files up;
# with learning on, the turn looks its own file up, and every saved win
# appends its runs to both files, which the index then reads on. The two
# kinds of run take turns, so that both see the same load of a shared
# machine; the best of the runs counts.
#
# The file calls of each kind of series are counted once with strace, and
# each kind of call is timed alone (bench/file_calls_bench) in the same run:
# their sum is the time that the calls alone take.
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
    rm -rf "${work:?}"/*
    start=$(date +%s%N)
    keys_for "$mode" | "$driver" --dir "$work" --clock-ms $((1000 + 997 * i)) >/dev/null
    end=$(date +%s%N)
    played=$(grep -c -- '^ -----' "$work/LASTGAMESSAVED.TXT")
    [ "$played" -eq "$games" ] || { echo "series_bench: learning $mode played $played games, not $games" >&2; exit 1; }
    if [ "$mode" = on ] && ! [ -s "$work/RORUZO8Z8UDOZ1.TXT" ]; then
      echo "series_bench: learning on wrote no learning file" >&2
      exit 1
    fi
    ns=$((end - start))
    if [ -z "${best[$mode]:-}" ] || [ "$ns" -lt "${best[$mode]}" ]; then best[$mode]=$ns; fi
  done
done

# Games a second depend on the machine's file calls; the goals are the
# shares of the calls' own speed below.
report() {  # mode
  awk -v ns="${best[$1]}" -v g="$games" -v mode="$1" -v runs="$runs" 'BEGIN {
    printf "series_bench: %d games of type 2, learning %-3s: %7.1f ms, %5.0f games/s (best of %d)\n",
           g, mode, ns / 1e6, g / (ns / 1e9), runs }'
}
report off
report on

calls=$(cd "$build" && pwd)/bench/file_calls_bench
if ! [ -x "$calls" ] || ! command -v strace >/dev/null; then
  echo "series_bench: the file calls alone are not measured here (needs bench/file_calls_bench and strace)"
  exit 0
fi

# count MODE: the series' file calls by kind, from one run under strace:
# log appends, looks at a learning file, learning appends (one lock each),
# and the index's readings on (a learning file opened to read, not to lock).
count() {
  rm -rf "${work:?}"/*
  keys_for "$1" | strace -f -qq -o "$work.trace" -e trace=openat,newfstatat,stat,statx,flock \
    "$driver" --dir "$work" --clock-ms 1000 >/dev/null
  awk '
    /openat\(.*LAST(GAMES|BOARDS)SAVED\.TXT.*O_APPEND/ { logs++ }
    /(newfstatat|stat|statx)\(AT_FDCWD, ".*RORUZO8Z8UDOZ[12]\.TXT"/ { looks++ }
    /flock\(/ { appends++ }
    /openat\(.*RORUZO8Z8UDOZ[12]\.TXT.*O_RDONLY/ { reads++ }
    END { print logs + 0, looks - 2 * appends, appends + 0, reads - appends }' "$work.trace"
}
read -r off_logs off_looks off_appends off_reads < <(count off)
read -r on_logs on_looks on_appends on_reads < <(count on)

# The calls alone, in the same run, and the share of that speed each series
# reaches.
"$calls" --benchmark_format=csv 2>/dev/null | awk -F, -v g="$games" \
  -v off_ns="${best[off]}" -v off_logs="$off_logs" -v off_looks="$off_looks" -v off_appends="$off_appends" \
  -v off_reads="$off_reads" \
  -v on_ns="${best[on]}" -v on_logs="$on_logs" -v on_looks="$on_looks" -v on_appends="$on_appends" \
  -v on_reads="$on_reads" '
  /"BM_GamesLogLine"/ { line = $3 }
  /"BM_MissingLearningFile"/ { missing = $3 }
  /"BM_LearningFileLook"/ { look = $3 }
  /"BM_LearningAppend"/ { append = $3 }
  /"BM_LearningReadOn"/ { read_on = $3 }
  function share(mode, ns, logs, looks, look_ns, appends, reads, goal,   floor) {
    floor = logs * line + looks * look_ns + appends * append + reads * read_on
    printf "series_bench: learning %-3s: %d log appends (%.1f us each), %d looks at the learning files (%.1f us), %d learning appends (%.1f us), %d readings on (%.1f us): %.1f ms, %.0f games/s at most; the series reaches %.2f of that speed (goal at least %.2f)\n",
           mode, logs, line / 1e3, looks, look_ns / 1e3, appends, append / 1e3, reads, read_on / 1e3,
           floor / 1e6, g / (floor / 1e9), floor / ns, goal
  }
  END {
    share("off", off_ns, off_logs, off_looks, missing, off_appends, off_reads, 0.70)
    share("on", on_ns, on_logs, on_looks, look, on_appends, on_reads, 0.50)
  }'
