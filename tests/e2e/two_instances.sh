#!/usr/bin/env bash
# Two instances of the game learning in one folder, on a filesystem of 1 KiB
# blocks (a loop-mounted image): every line of the learning files must be a
# whole record and every line of the logs a whole log line, however the two
# programs' appends meet. Skipped, with a message, where mounting is not
# allowed.
# usage: two_instances.sh ROWSTACK_SCRIPT [GAMES]
set -u
script=$1
games=${2:-150}
work=$(mktemp -d)
mnt=$work/mnt
mounted=0
cleanup() {
  [ -n "${KEEP:-}" ] && cp "$mnt"/*.TXT "$KEEP"/ 2>/dev/null
  [ "$mounted" = 1 ] && umount "$mnt" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
skip() { echo "skipped: $*"; exit 77; }

truncate -s 64M "$work/fs.img"
mkfs.ext4 -q -F -b 1024 "$work/fs.img" >/dev/null 2>&1 || skip "mkfs.ext4 cannot make the image"
mkdir "$mnt"
mount -o loop "$work/fs.img" "$mnt" 2>/dev/null || skip "mounting a loop device is not allowed here"
mounted=1
[ "$(stat -f -c %S "$mnt")" = 1024 ] || { echo "the image does not have 1 KiB blocks"; exit 1; }

# Series of computer against computer, learning used and saved, then quit;
# two clocks, so that the two play different games.
printf '\n%s\n1\n2\n\n\n\n\n\n\n\nQ\nk' "$games" > "$work/keys"
"$script" --clock-ms 1000 --dir "$mnt" < "$work/keys" > "$work/out1" 2> "$work/err1" &
one=$!
"$script" --clock-ms 7654321 --dir "$mnt" < "$work/keys" > "$work/out2" 2> "$work/err2" &
two=$!
wait $one; rc1=$?
wait $two; rc2=$?

status=0
[ "$rc1" = 0 ] && [ "$rc2" = 0 ] || { echo "exit codes $rc1 and $rc2"; status=1; }
cr=$'\r'
record="^\"[XO ]{42}\",\"[A-G][1-6]\",-?[0-9]+,1${cr}\$"
for f in RORUZO8Z8UDOZ1.TXT RORUZO8Z8UDOZ2.TXT; do
  records=$(grep -c -E "$record" "$mnt/$f")
  damaged=$(grep -c -v -E "$record" "$mnt/$f")
  echo "$f: $records records, $damaged damaged lines"
  [ "$damaged" = 0 ] && [ "$records" -gt 0 ] || status=1
done
# The games log: a line per move, or the separator after a game.
damaged=$(grep -c -v -E "^ GAMEPLD =.*\(X\)SCORE = *-?[0-9]+ ${cr}\$|^ -{96}${cr}\$" "$mnt/LASTGAMESSAVED.TXT")
echo "LASTGAMESSAVED.TXT: $damaged damaged lines"
[ "$damaged" = 0 ] || status=1
# The board log: a header, blank lines, rows of seven cells, separators.
damaged=$(grep -c -v -E "^ GAMEPLD = *[0-9]+ ${cr}\$|^${cr}\$|^     A[1-6]= .*G[1-6]= .*${cr}\$|^ -{69}${cr}\$" \
  "$mnt/LASTBOARDSSAVED.TXT")
echo "LASTBOARDSSAVED.TXT: $damaged damaged lines"
[ "$damaged" = 0 ] || status=1
exit $status
