#!/usr/bin/env bash
# The CPU share of the real program while it waits at a prompt: the game
# started in an X server of its own (Xvfb, OpenGL in software), left at the
# title prompt, and its CPU time read from /proc over 10 seconds. The goal is
# under 2 % of one core.
#
# usage: bench/idle_cpu.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail

build=${1:-build}
seconds=${IDLE_SECONDS:-10}
exe=$(realpath "$build/rowstack")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 1; }
done

. "$(dirname "$0")/../tests/e2e/x_session.sh"
start_x_server || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }

cp "$exe" "$work/rowstack"
"$work/rowstack" >/dev/null 2>&1 &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Untitled$' >/dev/null
sleep 3  # past the start-up and the first pictures

# Clock ticks of user and system time (fields 14 and 15 of /proc/PID/stat),
# and the exact run time in nanoseconds summed over the threads.
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
run_ns() { cat /proc/"$game_pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s}'; }
t0=$(ticks); n0=$(run_ns); s0=$(date +%s%N)
sleep "$seconds"
t1=$(ticks); n1=$(run_ns); s1=$(date +%s%N)
hz=$(getconf CLK_TCK)

awk -v t=$((t1 - t0)) -v hz="$hz" -v n=$((n1 - n0)) -v wall=$((s1 - s0)) 'BEGIN {
  printf "idle_cpu: waiting at the title prompt for %.1f s\n", wall / 1e9
  printf "idle_cpu: %.2f %% of one core (run time of all threads)\n", 100 * n / wall
  printf "idle_cpu: %.2f %% of one core (clock ticks of /proc/PID/stat)\n", 100 * (t / hz) / (wall / 1e9)
}'
