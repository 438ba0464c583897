#!/usr/bin/env bash
# A series of two computers, learning used and saved, while another program
# replaces X's learning file back to back, as a sync tool does: it locks the
# file (flock), copies it, holds the lock a few milliseconds, renames the copy
# over the file and lets the lock go. Every record that the series saves must
# land in the file or be told as not saved: X's whole records and the records
# told for X add up to O's, which nothing hinders (every saved win appends as
# many records to both files), so that none is lost without a word and none
# stands twice.
# The game waits 20 ms for the lock: a program that holds it longer is the
# exception that docs/LEARNING-FILES.md states. Where the machine is so
# loaded that the replacing program held it that long once, a series that
# fails is played again, three times at most, and skipped when each one did.
# usage: replaced_file.sh ROWSTACK_SCRIPT FILE_REPLACER [GAMES] [HOLD_MS]
set -u
script=$1
replacer=$2
games=${3:-50}
hold=${4:-5}
work=$(mktemp -d)
replacer_pid=
cleanup() {
  [ -n "$replacer_pid" ] && kill "$replacer_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
printf '\n%s\n1\n2\n\n\n\n\n\n\n\nQ\nk' "$games" > "$work/keys"
cr=$'\r'
record="^\"[XO ]{42}\",\"[A-G][1-6]\",-?[0-9]+,1${cr}\$"

# One series in the folder $1: 0 when it passes, 1 when it fails, 2 when it
# fails and the lock was held as long as the game waits.
series() {
  local dir=$1 x=$1/RORUZO8Z8UDOZ1.TXT o=$1/RORUZO8Z8UDOZ2.TXT
  mkdir "$dir"
  # It waits for the file that the first saved win makes, and stops at the
  # stop file, or by itself after two minutes.
  "$replacer" "$x" "$hold" --for-s 120 > "$dir/replaced" &
  replacer_pid=$!
  "$script" --clock-ms 1000 --dir "$dir" < "$work/keys" > "$dir/screens" 2> "$dir/err"
  local rc=$?
  touch "$x.stop"
  wait "$replacer_pid"
  replacer_pid=
  local replaced longest records_x records_o cut_x told_x others status=0
  read -r replaced longest < "$dir/replaced"
  records_x=$(grep -c -E "$record" "$x")
  records_o=$(grep -c -E "$record" "$o")
  # A copy made while the game wrote may end inside a record: that line is
  # ended, and the record written again whole.
  cut_x=$(grep -c -v -E "$record" "$x")
  told_x=$(sed -n 's/^rowstack: RORUZO8Z8UDOZ1.TXT: \([0-9]*\) records\? not saved in this series$/\1/p' "$dir/err")
  told_x=${told_x:-0}
  echo "replaced $replaced times, the lock held $longest us at most; X: $records_x records, $cut_x cut lines," \
    "$told_x told as not saved; O: $records_o records"
  cat "$dir/err"
  [ "$rc" = 0 ] || { echo "exit code $rc"; status=1; }
  [ "$replaced" -ge 20 ] || { echo "the file was hardly replaced"; status=1; }
  [ $((records_x + told_x)) = "$records_o" ] || { echo "X's records and those told do not make O's"; status=1; }
  [ "$(grep -c -v -E "$record" "$o")" = 0 ] || { echo "O's file has damaged lines"; status=1; }
  # Nothing else on standard error: a first-loss line and a total for X alone.
  others=$(grep -c -v -E "^rowstack: RORUZO8Z8UDOZ1.TXT: " "$dir/err")
  [ "$others" = 0 ] || { echo "other lines on standard error"; status=1; }
  [ "$status" = 1 ] && [ "$longest" -ge 20000 ] && status=2
  return $status
}

for try in 1 2 3; do
  series "$work/$try"
  case $? in
    0) exit 0 ;;
    1) exit 1 ;;
  esac
  echo "the lock was held as long as the game waits: played again"
done
echo "skipped: the machine is too loaded for the replacing program to hold the lock briefly"
exit 77
