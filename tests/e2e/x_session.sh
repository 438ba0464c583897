# Sourced by the window tests and the idle benchmark: a scratch folder, the
# game's and the X server's processes ended with it when the script exits,
# and start_x_server, which starts an Xvfb of its own on a free display.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup_x_session() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${KEEP_E2E:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup_x_session EXIT

# Xvfb picks the first free display number and writes it to file descriptor 3
# once it takes connections; DISPLAY is set to it. Fails when it never does.
start_x_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
