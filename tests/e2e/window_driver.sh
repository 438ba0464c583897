# Sourced after x_session.sh by the window tests and scripts/pictures.sh: the
# real program started from a scratch folder, keys typed into its window with
# xdotool, and the window read back with xwd and compared with the picture
# that the scripted driver renders for the same keys.
#
# The caller sets rowstack_exe (the window program), script_exe (the scripted
# driver) and defines fail MESSAGE, which must not return.

# The game runs from a folder of its own and is started from another one, so
# that every file it leaves must lie beside the executable.
start_game() {
  mkdir -p "$work/game" "$work/elsewhere"
  cp "$rowstack_exe" "$work/game/rowstack"
  (cd "$work/elsewhere" && exec "$work/game/rowstack") >"$work/game.out" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Untitled$' | head -n1) ||
    fail "no window appeared: $(cat "$work/game.out")"
}

# The pixels of a PBM file as 307200 digits, 1 for black.
pbm_digits() { pnmtoplainpnm "$1" | tail -n +3 | tr -cd '01'; }

window_digits() {
  xwd -id "$window" -silent 2>/dev/null | xwdtopnm 2>/dev/null | ppmtopgm |
    pamthreshold -simple -threshold 0.5 2>/dev/null | pamtopnm >"$work/shot.pbm" || return 1
  pbm_digits "$work/shot.pbm"
}

# What the scripted driver shows at the end of the same answers, each ended
# by Enter (LF), and the final key when one is given: expected_screen NAME
# FINAL-KEY ANSWER... keeps the pixels in NAME.txt.
expected_screen() {
  local name=$1 final_key=$2
  shift 2
  # From a fresh folder, as the game starts: no file of an earlier run counts.
  rm -rf "$work/script"
  mkdir -p "$work/script"
  cp "$script_exe" "$work/script/rowstack-script"
  { [ $# -eq 0 ] || printf '%s\n' "$@"; printf '%s' "$final_key"; } >"$work/$name.keys"
  (cd "$work/script" && ./rowstack-script --image "$work/$name.pbm" <"$work/$name.keys" >/dev/null) ||
    fail "rowstack-script did not run"
  pbm_digits "$work/$name.pbm" >"$work/$name.txt"
  [ "$(wc -c <"$work/$name.txt")" -eq 307200 ] || fail "the scripted image $name is not 640 x 480"
}

# The character cells (row,column from 1), one a line, in which two files
# of pixel digits differ.
differing_cells() {
  { cmp -l "$1" "$2" 2>/dev/null || true; } |
    awk '{ p = $1 - 1; printf "%d,%d\n", int(p / 640 / 16) + 1, int(p % 640 / 8) + 1 }' | sort -t, -k1,1n -k2,2n -u
}

# Waits until the window shows exactly the 640 x 480 pixels of NAME.txt.
wait_for_expected_screen() {
  local expected="$work/$1.txt" differing=""
  for _ in $(seq 60); do
    if window_digits >"$work/window.txt" 2>/dev/null; then
      if cmp -s "$work/window.txt" "$expected"; then return; fi
      differing=$({ cmp -l "$work/window.txt" "$expected" 2>/dev/null || true; } | wc -l)
    fi
    sleep 0.25
  done
  fail "the window never showed the screen $1: $differing pixels differ, in the cells" \
    "$(differing_cells "$work/window.txt" "$expected" | head -n 12 | tr '\n' ' ')"
}

# Gives the window the keyboard focus (without a window manager the test
# does what one would do on a click).
focus() {
  focus_if_shown || fail "the window does not take the focus"
}

# Gives the window the focus while the program runs; false once it has
# ended or when the window does not take the focus.
focus_if_shown() {
  for _ in $(seq 20); do
    [ -z "$game_pid" ] || kill -0 "$game_pid" 2>/dev/null || return 1
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null && return
    sleep 0.1
  done
  return 1
}

# Types one answer and Enter.
answer() {
  focus
  [ -n "$1" ] && xdotool type --delay 20 -- "$1"
  xdotool key Return
  sleep 0.15
}

# Starts the game and waits for its title screen, as the scripted driver
# shows it when no key comes.
start_game_at_title() {
  expected_screen title ""
  start_game
  wait_for_expected_screen title
}

