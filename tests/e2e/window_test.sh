#!/usr/bin/env bash
# End-to-end tests of the real program in an X server of its own (Xvfb):
# keys are typed with xdotool, the window is read back with xwd and compared
# pixel for pixel with the screen that the scripted driver renders for the
# same keys, and the exit code and the files beside the executable are
# checked. Some scenarios run under a window manager (openbox), as players
# do.
#
# usage: window_test.sh SCENARIO ROWSTACK ROWSTACK-SCRIPT X-MESSAGE
# Exit code 77 (skipped) only when no X server can be started here outside CI.
set -euo pipefail

scenario=$1
rowstack_exe=$2
script_exe=$3
x_message_exe=$4

skip() {
  echo "SKIPPED: $*"
  if [ "${CI:-}" = "true" ]; then
    echo "CI must run the window tests" >&2
    exit 1
  fi
  exit 77
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

for tool in Xvfb xdotool xwd xwdtopnm ppmtopgm pamthreshold pamtopnm pnmtoplainpnm pamenlarge pnmpad pamscale \
  xprop xwininfo xkill openbox; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/window_driver.sh"

# The grey levels of a PGM file, one a line, from the top-left.
grey_levels() { pnmtoplainpnm "$1" | tr -s ' \t\n' '\n' | grep . | tail -n +5; }

# The sum of the absolute differences of two files of grey levels.
difference() { paste -d ' ' "$1" "$2" | awk '{ d = $1 - $2; s += d < 0 ? -d : d } END { print s + 0 }'; }

# Waits for the program to end, at most SECONDS (default 10), with exit code 0.
wait_for_exit() {
  local code=0
  for _ in $(seq $((${1:-10} * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the program did not end"
  wait "$game_pid" || code=$?
  game_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/game.out")"
}

# The files that the game left beside itself, and nothing where it started.
check_files() {
  local left
  left=$(cd "$work/game" && ls | { grep -vx rowstack || true; } | sort | tr '\n' ' ')
  [ "$left" = "$1" ] || fail "files beside the executable: '$left', expected '$1'"
  [ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the starting folder: $(ls -A "$work/elsewhere")"
}

# The window's geometry as NAME=VALUE lines: x, y (its inside, on the
# screen), width, height, and map_state (IsViewable while it is shown).
geometry() {
  xwininfo -id "$window" | awk -F: '
    /Absolute upper-left X/ { print "x=" $2 } /Absolute upper-left Y/ { print "y=" $2 }
    /Width/ { print "width=" $2 } /Height/ { print "height=" $2 } /Map State/ { print "map_state=" $2 }' |
    tr -d ' '
}

still_shown() {
  geometry | grep -qx 'map_state=IsViewable' || fail "the window is no longer shown"
}

# The answers that start a series of two computers without learning files:
# games, play speed, type 2, learning neither used nor saved, both
# evaluations, MATCH mode.
computer_series_answers() { printf '%s\n' "" "$1" "$2" 2 N N N N "" "" ""; }

start_computer_series() {
  start_game_at_title
  local a
  while IFS= read -r a; do answer "$a"; done < <(computer_series_answers "$1" "$2")
}

# The game log ends with the series' last game and the line that closes it.
check_series_complete() {
  tail -n 2 "$work/game/LASTGAMESSAVED.TXT" | head -n 1 | grep -q "GAMEPLD = $1 " ||
    fail "the game log does not end with game $1: $(tail -n 2 "$work/game/LASTGAMESSAVED.TXT")"
  tail -n 1 "$work/game/LASTGAMESSAVED.TXT" | grep -qx $' -*\r' || fail "the game log's last line is not complete"
}

# A close request (how: alt+F4 through the window manager, or ctrl+Pause,
# that is Ctrl+Break) while two computers play many games with short pauses:
# the window stays, its picture frozen, while the series plays on to its
# statistics without pausing; then the program ends with exit code 0.
close_during_series() {
  # Enough games that the series still plays for a while after the close
  # request, however fast the computers (the sanitizer build, ten times
  # slower, plays fewer).
  local games=${E2E_SERIES_GAMES:-8000}
  start_x_server || skip "Xvfb did not start"
  start_window_manager || fail "the window manager did not start"
  start_computer_series "$games" 2000000
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "the series ended before the close request"
  window_digits >"$work/playing.txt" || fail "no picture of the window"
  focus
  xdotool key "$1"
  sleep 0.3
  window_digits >"$work/closed.txt" || fail "no picture of the window after the close request"
  still_shown
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the series ended too soon to watch the closed window"
  still_shown
  window_digits >"$work/later.txt" || fail "no picture of the window"
  cmp -s "$work/closed.txt" "$work/later.txt" || fail "the picture changed after the close request"
  cmp -s "$work/playing.txt" "$work/closed.txt" && fail "the picture was the same before the close request"
  wait_for_exit 120
  check_files "LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT "
  check_series_complete "$games"
}

# A close request (the command given) while the game-type prompt waits: the
# program ends at once with exit code 0, leaving the two emptied logs.
close_at_menu() {
  start_x_server || skip "Xvfb did not start"
  local answers=("" 1 1)
  start_game_at_title
  expected_screen menu "" "${answers[@]}"
  for a in "${answers[@]}"; do answer "$a"; done
  wait_for_expected_screen menu
  eval "$1"
  wait_for_exit
  check_files "LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT "
  [ ! -s "$work/game/LASTGAMESSAVED.TXT" ] || fail "the game log is not empty"
}

case "$scenario" in
  no-display)
    # Without a display the program says so in one line and ends with 1,
    # before the game has begun and left any file.
    mkdir -p "$work/game"
    cp "$rowstack_exe" "$work/game/rowstack"
    code=0
    (cd "$work/game" && env -u DISPLAY ./rowstack) >"$work/game.out" 2>"$work/game.err" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display"
    [ "$(wc -l <"$work/game.err")" -eq 1 ] || fail "standard error: $(cat "$work/game.err")"
    [ ! -s "$work/game.out" ] || fail "standard output: $(cat "$work/game.out")"
    [ "$(ls "$work/game")" = rowstack ] || fail "files left: $(ls "$work/game")"
    ;;
  no-thread)
    # Where no thread can start beside the window's (a limit on the user's
    # processes; root is bound by none, so root runs it as nobody), the
    # program says so in one line and ends with 1 instead of aborting.
    start_x_server || skip "Xvfb did not start"
    mkdir -p "$work/game"
    cp "$rowstack_exe" "$work/game/rowstack"
    chmod 755 "$work"
    chmod 777 "$work/game"
    limit='ulimit -u 1'
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
      else
        # No other user to become: a thread's stack, as large as the limit on
        # the main one, finds no address space instead.
        [ -z "${ASAN_OPTIONS:-}" ] || skip "no other user here, and the sanitizers need more address space"
        limit='ulimit -s 1000000 && ulimit -v 500000'
      fi
    fi
    code=0
    (cd "$work/game" && "${as_user[@]}" bash -c "$limit && exec ./rowstack") >"$work/game.out" 2>"$work/game.err" ||
      code=$?
    [ "$code" -eq 1 ] || fail "exit code $code where no thread can start: $(cat "$work/game.err")"
    [ "$(wc -l <"$work/game.err")" -eq 1 ] || fail "standard error: $(cat "$work/game.err")"
    grep -q '^rowstack: the game cannot start beside its window: ' "$work/game.err" ||
      fail "standard error: $(cat "$work/game.err")"
    ;;
  series)
    start_x_server || skip "Xvfb did not start"
    # One human-v-human game that O wins in column A, learning saved, then
    # the statistics and the end.
    answers=("" 1 1 4 Y O A1 B1 A2 B2 C3 A3 B3 A4 Q)
    start_game_at_title
    expected_screen statistics " " "${answers[@]}"
    for a in "${answers[@]}"; do answer "$a"; done
    wait_for_expected_screen statistics
    focus
    xdotool key space
    wait_for_exit
    check_files "LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT RORUZO8Z8UDOZ1.TXT RORUZO8Z8UDOZ2.TXT "
    # The same keys give the same files in the scripted driver.
    for f in LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT RORUZO8Z8UDOZ1.TXT RORUZO8Z8UDOZ2.TXT; do
      cmp -s "$work/game/$f" "$work/script/$f" || fail "$f differs from the scripted run's"
    done
    ;;
  failing-allocation)
    # A test build of the window program whose Nth allocation fails (see
    # tests/failing_allocation.cmake), started for a short computer series:
    # wherever that allocation falls, in the window's start, on its side or
    # on the game's thread (counting only the allocations of threads other
    # than the main one), the program ends with one line naming it and exit
    # code 1, never an abort; past the last one the series plays out and a
    # close ends it. The game's thread makes some 40 to 70 allocations here.
    start_x_server || skip "Xvfb did not start"
    for run in all:3000 all:10000 other:10 other:25 other:40 other:100000; do
      n=${run#*:}
      others=0
      [ "${run%%:*}" = other ] && others=1
      rm -rf "$work/game" "$work/elsewhere"
      mkdir -p "$work/game" "$work/elsewhere"
      cp "$rowstack_exe" "$work/game/rowstack"
      (cd "$work/elsewhere" &&
        ROWSTACK_FAIL_ALLOCATION=$n ROWSTACK_FAIL_ON_OTHER_THREADS=$others exec "$work/game/rowstack") \
        >"$work/game.out" 2>&1 &
      game_pid=$!
      # The window may never come when the allocation fails before it.
      window=""
      for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        sleep 0.1
      done
      [ -n "$window" ] && while IFS= read -r a; do
        focus_if_shown || break
        [ -n "$a" ] && xdotool type --delay 20 -- "$a" 2>/dev/null
        xdotool key Return 2>/dev/null || true
        sleep 0.15
      done < <(computer_series_answers 5 1)
      sleep 2
      kill -0 "$game_pid" 2>/dev/null && [ -n "$window" ] && { "$x_message_exe" close "$window" || true; }
      code=0
      for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
      wait "$game_pid" || code=$?
      game_pid=""
      told=$(grep '^rowstack' "$work/game.out" || true)
      echo "allocation $run: exit code $code $told"
      case "$n:$code" in
        10000:0) ;;  # on a window system that allocates less, past its start
        100000:0) [ -z "$told" ] || fail "allocation $run: exit code 0 with $(cat "$work/game.out")" ;;
        100000:*) fail "allocation $run: the program stopped past its last allocation: $(cat "$work/game.out")" ;;
        *:1) [ "$(grep -c '^rowstack' "$work/game.out")" -eq 1 ] &&
               grep -q '^rowstack: .*: Cannot allocate memory$' "$work/game.out" ||
               fail "allocation $run: $(cat "$work/game.out")" ;;
        *) fail "allocation $run: exit code $code: $(cat "$work/game.out")" ;;
      esac
      if [ "$others" = 1 ] && [ "$n" != 100000 ]; then
        grep -qx 'rowstack: the game cannot go on: Cannot allocate memory' "$work/game.out" ||
          fail "allocation $run did not stop the game's thread: $(cat "$work/game.out")"
      fi
    done
    ;;
  close)
    close_at_menu '"$x_message_exe" close "$window"'
    ;;
  close-series)
    close_during_series alt+F4
    ;;
  alt-f4)
    # With no window manager to take it, Alt+F4 reaches the window itself and
    # is a close request too.
    close_at_menu 'focus; xdotool key alt+F4'
    ;;
  break-series)
    close_during_series ctrl+Pause
    ;;
  long-pause)
    start_x_server || skip "Xvfb did not start"
    # A play speed of 10^15 counting steps pauses for days before each move;
    # a close request ends the pause and the three games play out at once.
    start_computer_series 3 1000000000000000
    sleep 1
    "$x_message_exe" close "$window"
    wait_for_exit 10
    check_series_complete 3
    ;;
  destroyed)
    start_x_server || skip "Xvfb did not start"
    # Another program destroys the window while the computers play: the
    # series plays out unseen and the program ends at its statistics.
    start_computer_series 300 2000000
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "the series ended before the window was destroyed"
    xdotool windowclose "$window"
    wait_for_exit 60
    check_files "LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT "
    check_series_complete 300
    ;;
  lost-connection)
    start_x_server || skip "Xvfb did not start"
    # xkill cuts the program's connection to the display at a prompt: it
    # says so in one line and ends as after a close request.
    answers=("" 1 1)
    start_game_at_title
    for a in "${answers[@]}"; do answer "$a"; done
    xkill -id "$window" >/dev/null
    wait_for_exit
    [ "$(wc -l <"$work/game.out")" -eq 1 ] || fail "output: $(cat "$work/game.out")"
    check_files "LASTBOARDSSAVED.TXT LASTGAMESSAVED.TXT "
    ;;
  frame)
    start_x_server 1600x1200 || skip "Xvfb did not start"
    start_window_manager || fail "the window manager did not start"
    start_game_at_title
    xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "rowstack", "rowstack"' ||
      fail "class: $(xprop -id "$window" WM_CLASS)"
    # The size hints give the size of the window that the game set, not the
    # one it was created with.
    xprop -id "$window" WM_NORMAL_HINTS | grep -q 'user specified size: 640 by 480$' ||
      fail "size hints: $(xprop -id "$window" WM_NORMAL_HINTS)"
    # The frame and the window together are centred on the screen.
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ $((left + right + top + bottom)) -gt 0 ] || fail "the window manager reports no frame"
    frame_width=$((640 + left + right)) frame_height=$((480 + top + bottom))
    want_x=$(((1600 - frame_width) / 2 + left)) want_y=$(((1200 - frame_height) / 2 + top))
    for _ in $(seq 30); do
      eval "$(geometry)"
      [ "$x,$y" = "$want_x,$want_y" ] && break
      sleep 0.1
    done
    [ "$x,$y" = "$want_x,$want_y" ] || fail "the window's inside is at $x,$y, centred it is at $want_x,$want_y"
    # Maximised, the picture is twice its size, every pixel a 2 x 2 square,
    # centred on black.
    "$x_message_exe" maximise "$window"
    for _ in $(seq 50); do
      eval "$(geometry)"
      [ "$width" -gt 1280 ] && [ "$height" -gt 960 ] && break
      sleep 0.1
    done
    [ "$width" -gt 1280 ] && [ "$height" -gt 960 ] || fail "the window was not maximised: $width x $height"
    pad_x=$(((width - 1280) / 2)) pad_y=$(((height - 960) / 2))
    pamenlarge 2 "$work/title.pbm" |
      pnmpad -black -left "$pad_x" -right $((width - 1280 - pad_x)) -top "$pad_y" -bottom $((height - 960 - pad_y)) \
        >"$work/maximised.pbm"
    pbm_digits "$work/maximised.pbm" >"$work/maximised.txt"
    wait_for_expected_screen maximised
    "$x_message_exe" close "$window"
    wait_for_exit
    ;;
  shrunk)
    start_x_server || skip "Xvfb did not start"
    start_game_at_title
    # A window of 400 x 300 shows the title screen reduced by averaging: its
    # grey levels are much nearer to the title's pixels averaged over the
    # part that each window pixel covers than to the title's pixels that
    # fall on the window pixels' centres, every row and column between them
    # dropped. The picture fills the window.
    pamscale -linear -width 400 -height 300 "$work/title.pbm" 2>/dev/null >"$work/averaged.pgm"
    grey_levels "$work/averaged.pgm" >"$work/averaged.txt"
    awk '{ for (y = 0; y < 300; y++) for (x = 0; x < 400; x++)
             print substr($0, int((y + 0.5) * 1.6) * 640 + int((x + 0.5) * 1.6) + 1, 1) == "1" ? 0 : 255 }' \
      "$work/title.txt" >"$work/dropped.txt"
    xdotool windowsize "$window" 400 300
    near="" far=""
    for _ in $(seq 60); do
      if xwd -id "$window" -silent 2>/dev/null | xwdtopnm 2>/dev/null | ppmtopgm >"$work/shrunk.pgm" &&
        grey_levels "$work/shrunk.pgm" >"$work/shrunk.txt" && [ "$(wc -l <"$work/shrunk.txt")" -eq 120000 ]; then
        near=$(difference "$work/shrunk.txt" "$work/averaged.txt")
        far=$(difference "$work/shrunk.txt" "$work/dropped.txt")
        [ $((2 * near)) -lt "$far" ] && break
      fi
      sleep 0.25
    done
    [ -n "$near" ] || fail "the window was never 400 x 300: $(geometry | tr '\n' ' ')"
    [ $((2 * near)) -lt "$far" ] ||
      fail "the shrunk picture differs from the averaged title by $near, from the one with rows and columns dropped by $far"
    echo "differences: $near from the averaged title, $far from the one with rows and columns dropped"
    # Back at its own size the picture is the title's, pixel for pixel.
    xdotool windowsize "$window" 640 480
    wait_for_expected_screen title
    "$x_message_exe" close "$window"
    wait_for_exit
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASSED: $scenario"
