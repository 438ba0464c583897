#!/usr/bin/env bash
# How soon the window is up after the program starts: the program started
# several times in an X server of its own (Xvfb, OpenGL in software) by
# window_start, which times each start to the window's mapping. The goal is
# under 0.4 s.
#
# usage: bench/window_start.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail

build=${1:-build}
runs=${WINDOW_START_RUNS:-7}
exe=$(realpath "$build/rowstack")
timer=$(realpath "$build/bench/window_start")
command -v Xvfb >/dev/null || { echo "window_start: Xvfb is not installed" >&2; exit 1; }

. "$(dirname "$0")/../tests/e2e/x_session.sh"
start_x_server || { echo "window_start: Xvfb did not start" >&2; exit 1; }

# A copy of its own, so that the files the game may leave stay in scratch.
cp "$exe" "$work/rowstack"
"$timer" "$work/rowstack" "$runs"
