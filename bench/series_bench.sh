#!/usr/bin/env bash
# Games per second of a whole series of 100 computer-v-computer games at play
# speed 1 with learning off, in the scripted driver. Every move runs the
# per-move log, which re-scores both sides, so this shows what the logs cost.
# Usage: bench/series_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
driver=$(cd "$build" && pwd)/rowstack-script
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

games=100
keys=$'\n'"$games"$'\n1\n2\nN\nN\nN\nN\nY\nY\n\nQ\nx'
runs=5
best=""
for ((i = 0; i < runs; i++)); do
  rm -f "$work"/*.TXT
  start=$(date +%s%N)
  printf '%s' "$keys" | "$driver" --dir "$work" --clock-ms $((1000 + 997 * i)) >/dev/null
  end=$(date +%s%N)
  ns=$((end - start))
  if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
  played=$(grep -c -- '^ -----' "$work/LASTGAMESSAVED.TXT")
  [ "$played" -eq "$games" ] || { echo "series played $played games, not $games" >&2; exit 1; }
done
awk -v ns="$best" -v g="$games" 'BEGIN { printf "series_bench: %d games of type 2 in %.1f ms (best of 5): %.0f games/s\n", g, ns / 1e6, g / (ns / 1e9) }'
