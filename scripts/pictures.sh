#!/usr/bin/env bash
# Makes the pictures of the game in docs/pictures/ from the real window: the
# program runs in an X server of its own (Xvfb), from a scratch folder, keys
# are typed into it with xdotool as a player types them, and the window is
# saved as a one-bit PNG of 640 x 480 once it shows the screen that the
# scripted driver renders for the same keys (the computer thinking, which
# the scripted driver never shows, once the window shows the board that two
# humans reach with the same moves and a line of its own after the last
# move, held still).
#
#   title.png       the title screen
#   options.png     the menu of game types, type 1 chosen, two options
#                   answered and the third asked
#   game.png        HUMAN(O) v RKCOMPAI(X): the board after the human's D1,
#                   the last-move line and the computer's thinking line
#   move.png        HUMAN(O) v HUMAN(X), twelve moves played, O's move G2
#                   typed and not yet entered
#   statistics.png  the end of that series of two games, one won by each
#
# usage: scripts/pictures.sh [--check] [ROWSTACK ROWSTACK-SCRIPT]
#   Without the two programs it sets up and builds build/rowstack and
#   build/rowstack-script first. It writes the pictures; with --check it
#   makes them in a scratch folder and compares them with docs/pictures/
#   instead (exit code 1 if any differs).
#
# A run gives the same pictures every time. The game draws its random moves
# from the time of day, so no picture shows a move drawn at random: the
# pictures of games are of two humans, and the computer is shown thinking
# over its first move, paused by a play speed of days before it draws it.
# When a picture cannot be made the script says which and why on standard
# error and ends with 1, writing nothing.
set -euo pipefail

root=$(realpath "$(dirname "$0")/..")
pictures=docs/pictures
picture=""

fail() {
  echo "pictures.sh: ${picture:+$pictures/$picture.png: }$*" >&2
  exit 1
}

mode=make
if [ "${1:-}" = --check ]; then
  mode=check
  shift
fi
case $# in
  0)
    cd "$root"
    ./scripts/setup.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target rowstack rowstack-script ||
      fail "the build failed (run: cmake --build build)"
    rowstack_exe=$root/build/rowstack script_exe=$root/build/rowstack-script
    ;;
  2)
    rowstack_exe=$(realpath "$1") script_exe=$(realpath "$2")
    cd "$root"
    ;;
  *)
    echo "usage: scripts/pictures.sh [--check] [ROWSTACK ROWSTACK-SCRIPT]" >&2
    exit 2
    ;;
esac
for program in "$rowstack_exe" "$script_exe"; do
  [ -x "$program" ] || fail "$program is not a program that can run"
done

# The suite runs the check, as it runs the window tests: outside CI it is
# skipped (exit code 77) where no X server can be started.
no_x_server() {
  if [ "$mode" = check ] && [ "${CI:-}" != true ]; then
    echo "SKIPPED: $*"
    exit 77
  fi
  fail "$*"
}

for tool in Xvfb xdotool xwd xwdtopnm ppmtopgm pamthreshold pamtopnm pnmtoplainpnm pnmfile pnmtopng pngtopnm; do
  command -v "$tool" >/dev/null || no_x_server "$tool is not installed (scripts/setup.sh installs it)"
done

. tests/e2e/x_session.sh
. tests/e2e/window_driver.sh

start_x_server || no_x_server "Xvfb did not start"
mkdir -p "$work/pictures"

# Types keys without Enter.
type_keys() {
  focus
  xdotool type --delay 20 -- "$1"
}

# Keeps the window's last reading ($work/shot.pbm) as NAME.png.
keep_picture() {
  pnmfile "$work/shot.pbm" | grep -q ':[[:space:]]*PBM raw, 640 by 480$' ||
    fail "the window is not 640 x 480: $(pnmfile "$work/shot.pbm")"
  pnmtopng -compression 9 "$work/shot.pbm" >"$work/pictures/$picture.png" 2>/dev/null ||
    fail "pnmtopng did not write it"
}

# Ends the game that runs and clears its folder for the next one.
end_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  rm -rf "$work/game"
}

# True when every cell of a list of differing cells (differing_cells) lies
# on ROW right of COLUMN, and the list is not empty.
only_right_of() {
  awk -F, -v row="$2" -v column="$3" '$1 != row || $2 <= column { off = 1 } END { exit off || NR == 0 }' "$1"
}

# True when a file of pixel digits has white on ROW right of COLUMN.
white_right_of() {
  awk -v row="$2" -v column="$3" '{
      for (y = (row - 1) * 16; y < row * 16; y++)
        if (index(substr($0, y * 640 + column * 8 + 1, (80 - column) * 8), "0")) white = 1
    } END { exit !white }' "$1"
}

# The scripted driver counts a pause before every computer move too, and
# shows no screen until the next question: it never shows the computer
# thinking. Waits until the window shows the screen NAME.txt of the same
# board with another text on ROW right of COLUMN, and shows it unchanged a
# quarter of a second later.
wait_for_other_line() {
  local expected="$work/$1.txt" row=$2 column=$3
  rm -f "$work/held.txt"
  for _ in $(seq 60); do
    if window_digits >"$work/window.txt" 2>/dev/null; then
      differing_cells "$work/window.txt" "$expected" >"$work/cells.txt"
      if only_right_of "$work/cells.txt" "$row" "$column" && white_right_of "$work/window.txt" "$row" "$column"; then
        cmp -s "$work/window.txt" "$work/held.txt" 2>/dev/null && return
        cp "$work/window.txt" "$work/held.txt"
      else
        rm -f "$work/held.txt"
      fi
    fi
    sleep 0.25
  done
  fail "the window never showed the screen $1 with another line on row $row from column $((column + 1)):" \
    "it differs in the cells $(head -n 12 "$work/cells.txt" | tr '\n' ' ')"
}

# A human against the computer, which moves second and is left thinking.
# Title, 1 game, a play speed of 10^15 counting steps (days before each
# computer move), type 1, the learning data used and saved.
series=("" 1 1000000000000000 1 Y Y)
picture=title
start_game_at_title
keep_picture

# The menu, the first two options answered and the third asked.
picture=options
expected_screen options "" "${series[@]}"
for a in "${series[@]}"; do answer "$a"; done
wait_for_expected_screen options
keep_picture

# The evaluation on, MATCH mode, the human first, D1: the board, the last
# move and the computer's thinking line on row 21, right of the 21
# characters "  LAST MOVE = (D1O01)". Two humans leave the same board and
# the same start of row 21.
picture=game
expected_screen board "" "" 1 1 4 Y O D1
for a in Y "" O D1; do answer "$a"; done
wait_for_other_line board 21 21
keep_picture
end_game

# Two humans play two games, the learning saved: O wins the first on row 2,
# X, moving first, the second on a diagonal. A move typed and not yet
# entered in the first game, O's winning G2; the statistics at the end.
series=("" 2 1 4 Y O D1 E1 D2 F1 A1 G1 E2 E3 E4 C1 F2 C2)
picture=move
start_game_at_title
expected_screen move G2 "${series[@]}"
for a in "${series[@]}"; do answer "$a"; done
type_keys G2
wait_for_expected_screen move
keep_picture

picture=statistics
second_game=(D1 E1 B1 D2 G1 E2 D3 E3 E4 E5 C1 A1 C2)
expected_screen statistics "" "${series[@]}" G2 "${second_game[@]}"
answer ""
for a in "${second_game[@]}"; do answer "$a"; done
wait_for_expected_screen statistics
keep_picture
end_game

picture=""
names=(title options game move statistics)
if [ "$mode" = check ]; then
  for picture in "${names[@]}"; do
    [ -f "$pictures/$picture.png" ] || fail "missing: run scripts/pictures.sh to make it"
    pngtopnm "$pictures/$picture.png" 2>/dev/null >"$work/kept.pbm" || fail "not a PNG that pngtopnm reads"
    pbm_digits "$work/kept.pbm" >"$work/kept.txt"
    pngtopnm "$work/pictures/$picture.png" >"$work/made.pbm"
    pbm_digits "$work/made.pbm" >"$work/made.txt"
    cmp -s "$work/kept.txt" "$work/made.txt" ||
      fail "differs from the window in the cells $(differing_cells "$work/kept.txt" "$work/made.txt" |
        head -n 12 | tr '\n' ' ')(run scripts/pictures.sh to make it again)"
  done
  echo "pictures.sh: the ${#names[@]} pictures in $pictures/ are the window's"
else
  mkdir -p "$pictures"
  for picture in "${names[@]}"; do cp "$work/pictures/$picture.png" "$pictures/$picture.png"; done
  echo "pictures.sh: wrote $pictures/{$(IFS=,; echo "${names[*]}")}.png"
fi
