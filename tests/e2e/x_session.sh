# Sourced by the window tests and the benchmarks of the window: a scratch
# folder, the game's, the window manager's and the X server's processes ended
# with it when the script exits, start_x_server, which starts an Xvfb of its
# own on a free display, and start_window_manager.

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup_x_session() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${KEEP_E2E:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup_x_session EXIT

# Xvfb picks the first free display number and writes it to file descriptor 3
# once it takes connections; DISPLAY is set to it. Fails when it never does.
# usage: start_x_server [WIDTHxHEIGHT]   (default: 1024x768)
start_x_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -n1 "$work/display")"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/xvfb.log" >&2
  return 1
}

# Openbox, a small window manager that frames windows and reports the frame
# (_NET_FRAME_EXTENTS), with its settings and logs in the scratch folder.
# Fails when it is not managing the screen within 10 s.
start_window_manager() {
  mkdir -p "$work/wm-config" "$work/wm-cache"
  XDG_CONFIG_HOME="$work/wm-config" XDG_CACHE_HOME="$work/wm-cache" \
    openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/wm.log" >&2
  return 1
}
