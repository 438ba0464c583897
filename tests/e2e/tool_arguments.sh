#!/usr/bin/env bash
# Command lines and files that a tool cannot take, and calls whose output
# cannot be written. A refused call must end the tool at once (within a few
# seconds, where a call taken as valid can run for hours, and a pipe or
# /dev/zero read as a file would block it or fill the memory) with exit code
# 2, exactly one line on standard error naming the argument, nothing on
# standard output, and every file left as it was. A failed write ends it
# with exit code 1 and the reason as its last line, its .part file gone and
# the output file as it was.
# usage: tool_arguments.sh TOOL PROGRAM RECORDED_GAMES
set -u
tool=$1
program=$(realpath "$2")
games=$(realpath "$3")
work=$(mktemp -d)
full=$work/full
cleanup() {
  mountpoint -q "$full" && umount "$full"
  rm -rf "$work"
}
trap cleanup EXIT
out=$work/out.txt
missing=$work/missing.txt
folder=$work/folder
fifo=$work/fifo
target=$work/target.txt
link=$work/link.txt
device=$work/device
bad=$work/bad.txt
big=$work/big.txt
mkdir "$full"
# A second game whose third move takes a filled cell.
{ head -n 1 "$games"; echo "D1 A1 D1 A2 D3 A3 D4"; } >"$bad"
# Sparse: one byte more than a tool reads.
truncate -s 1048577 "$big"
# A device node (the null device) and a full disk need root; rows that use
# them are skipped where they cannot be made. The small filesystem has room
# for the output file and a page more: any output of a tool fills it.
mknod "$device" c 1 3 2>/dev/null && rm "$device" || device=
mount -t tmpfs -o size=8k rowstack-full "$full" 2>/dev/null || full=

# Every file that a call may not touch, made anew: the output files hold
# "kept", and no .part file is there.
make_files() {
  rm -rf "$folder" "$fifo" "$link" "$device" "$out.part"
  mkdir "$folder"
  mkfifo "$fifo"
  printf 'kept\n' >"$target"
  ln -s "$target" "$link"
  [ -z "$device" ] || mknod "$device" c 1 3
  printf 'kept\n' >"$out"
  [ -z "$full" ] || { rm -f "$full/out.txt.part"; printf 'kept\n' >"$full/out.txt"; }
}

# One refused call a line: the line the tool must write after "TOOL: ", a
# tab, and its arguments; @GAMES@ is the shipped set, @OUT@ an output file
# that holds something already, @MISSING@ a file that is not there, @FOLDER@
# a folder, @FIFO@ a pipe that no program writes, @LINK@ a link to a regular
# file, @DEVICE@ a device node, @BAD@ a set with a game that is not valid,
# @BIG@ a file too large for a set of games.
case $tool in
  recorded_games_checker) cases=$(cat <<'EOF'
--bogus: unknown argument	--bogus
-x: unknown argument	@GAMES@ -x
@OUT@: an argument too many	@GAMES@ @OUT@
@MISSING@: No such file or directory	@MISSING@
@FOLDER@: Is a directory	@FOLDER@
@FIFO@: Not a regular file	@FIFO@
/dev/zero: Not a regular file	/dev/zero
/dev/null: Not a regular file	/dev/null
@BIG@: File too large	@BIG@
@BAD@: game 2 move 3 takes the filled cell D1	@BAD@
EOF
  ) ;;
  builtin_table_generator) cases=$(cat <<'EOF'
RECORDED_GAMES: missing	
OUTPUT: missing	@GAMES@
--bogus: unknown argument	--bogus @GAMES@ @OUT@
-v: unknown argument	@GAMES@ @OUT@ -v
extra: an argument too many	@GAMES@ @OUT@ extra
@MISSING@: No such file or directory	@MISSING@ @OUT@
@FOLDER@: Is a directory	@FOLDER@ @OUT@
@FIFO@: Not a regular file	@FIFO@ @OUT@
/dev/zero: Not a regular file	/dev/zero @OUT@
@BIG@: File too large	@BIG@ @OUT@
@FOLDER@: Is a directory	@GAMES@ @FOLDER@
@FIFO@: Not a regular file	@GAMES@ @FIFO@
@LINK@: Not a regular file	@GAMES@ @LINK@
@DEVICE@: Not a regular file	@GAMES@ @DEVICE@
EOF
  ) ;;
  recorded_games_generator) cases=$(cat <<'EOF'
--bogus: unknown argument	--bogus
--bogus: unknown argument	--from @GAMES@ --steps 10 --bogus @OUT@
@OUT@: an argument too many (the set goes to extra)	extra @OUT@
--steps abc: not a whole number from 0 to 9223372036854775807	--steps abc @OUT@
--steps -5: not a whole number from 0 to 9223372036854775807	--steps -5 @OUT@
--steps: its value is missing	@OUT@ --steps
--emphasis 1000001: not a whole number from 0 to 1000000	--emphasis 1000001 @OUT@
--seed x1: not a whole number from 0 to 18446744073709551615	--seed x1 @OUT@
--temperature 0: not a number above 0	--temperature 0 @OUT@
--follow 319:257: wants GAME:FULL:MOVES[:EXCHANGE]: games 1 to 455, MOVES 5 to 41, EXCHANGE -1 to MOVES - 3	--follow 319:257 @OUT@
--from: its value is missing	@OUT@ --from
--from @MISSING@: No such file or directory	--from @MISSING@ @OUT@
--from @FOLDER@: Is a directory	--from @FOLDER@ @OUT@
--from @FIFO@: Not a regular file	--from @FIFO@ @OUT@
--from /dev/zero: Not a regular file	--from /dev/zero @OUT@
--from @BIG@: File too large	--from @BIG@ @OUT@
--from @BAD@: game 2 move 3 takes the filled cell D1	--from @BAD@ @OUT@
@FOLDER@: Is a directory	--from @GAMES@ --steps 10 @FOLDER@
@FIFO@: Not a regular file	--from @GAMES@ --steps 10 @FIFO@
@LINK@: Not a regular file	--from @GAMES@ --steps 10 @LINK@
@DEVICE@: Not a regular file	--from @GAMES@ --steps 10 @DEVICE@
EOF
  ) ;;
  *) echo "no cases for $tool"; exit 1 ;;
esac

# Calls that are taken but cannot be carried out, one a line: the exit code,
# the last line the tool must write after "TOOL: " (- for none: the checker's
# verdict on a set that misses figures must then end its standard output), how it runs (plainly, under a file-size limit of N blocks of 512
# bytes, or with standard output on /dev/full), and its arguments; @EMPTY@ is
# an empty set, @ONE@ a set of one game, @FEWER@ one of 401, @FULL@ an output
# file on a filesystem too small for the output.
case $tool in
  recorded_games_checker) failures=$(cat <<'EOF'
1	-	plain	@EMPTY@
1	-	plain	@ONE@
1	-	plain	@FEWER@
EOF
  ) ;;
  builtin_table_generator) failures=$(cat <<'EOF'
1	@BAD@: game 2 move 3 takes the filled cell D1	plain	@BAD@ @OUT@
1	cannot write @OUT@: File too large	limit:100	@GAMES@ @OUT@
1	cannot write @FULL@: No space left on device	plain	@GAMES@ @FULL@
EOF
  ) ;;
  recorded_games_generator) failures=$(cat <<'EOF'
1	cannot write @OUT@: File too large	limit:20	--from @GAMES@ --steps 0 @OUT@
1	cannot write @FULL@: No space left on device	plain	--from @GAMES@ --steps 0 @FULL@
1	cannot write standard output: No space left on device	stdout:/dev/full	--from @GAMES@ --steps 0
EOF
  ) ;;
esac
empty=$work/empty.txt
one=$work/one.txt
fewer=$work/fewer.txt
: >"$empty"
head -n 1 "$games" >"$one"
head -n 401 "$games" >"$fewer"

status=0
failed=0
fail() { echo "FAIL: $call: $*"; failed=1; status=1; }

# The words of a row with its placeholders filled in, in argv; false when the
# row needs what could not be made here.
fill() {
  local text=$1 i word
  [[ -z $device && $text == *@DEVICE@* ]] && return 1
  [[ -z $full && $text == *@FULL@* ]] && return 1
  read -r -a argv <<<"$text"
  for i in "${!argv[@]}"; do
    argv[$i]=$(expand "${argv[$i]}")
  done
}
expand() {
  local word=${1//@GAMES@/$games}
  word=${word//@OUT@/$out}
  word=${word//@MISSING@/$missing}
  word=${word//@FOLDER@/$folder}
  word=${word//@FIFO@/$fifo}
  word=${word//@LINK@/$link}
  word=${word//@DEVICE@/$device}
  word=${word//@BAD@/$bad}
  word=${word//@BIG@/$big}
  word=${word//@EMPTY@/$empty}
  word=${word//@ONE@/$one}
  word=${word//@FEWER@/$fewer}
  printf '%s' "${word//@FULL@/${full:+$full/out.txt}}"
}

# Runs the tool on argv in the work folder, as `how` says, among the files
# made anew.
run() {
  local how=$1
  make_files
  local stdout=$work/stdout
  [[ $how == stdout:* ]] && stdout=${how#stdout:}
  (
    cd "$work" || exit 99
    [[ $how == limit:* ]] && ulimit -f "${how#limit:}"
    exec timeout 20 "$program" "${argv[@]}" >"$stdout" 2>"$work/stderr"
  )
  rc=$?
  [[ $how == stdout:* ]] && : >"$work/stdout"
  call="$tool ${argv[*]}"
  [ "$how" = plain ] || call+=" ($how)"
  failed=0
}

# Every file that a call may not touch is as it was, and no .part is left.
check_files() {
  [ "$(cat "$out")" = kept ] || fail "the output file changed"
  [ -z "$full" ] || [ "$(cat "$full/out.txt")" = kept ] || fail "the output file on the full disk changed"
  [ -d "$folder" ] && [ -z "$(ls -A "$folder")" ] || fail "the folder changed"
  [ -p "$fifo" ] || fail "the pipe is gone"
  [ -L "$link" ] && [ "$(cat "$target")" = kept ] || fail "the link or its file changed"
  [ -z "$device" ] || [ -c "$device" ] || fail "the device node is gone"
  local parts
  parts=$(find "$work" -name '*.part')
  [ -z "$parts" ] || fail "left $parts"
  [ -e "$work/--bogus" ] && fail "wrote a file named --bogus"
}

while IFS=$'\t' read -r expected words; do
  fill "$words" || { echo "skip (no device node or full disk here): $words"; continue; }
  expected="$tool: $(expand "$expected")"
  run plain
  [ "$rc" = 2 ] || fail "exit code $rc, not 2"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "standard error: $(head -c 300 "$work/stderr"), not: $expected"
  [ "$(wc -l <"$work/stderr")" = 1 ] || fail "$(wc -l <"$work/stderr") lines on standard error"
  [ -s "$work/stdout" ] && fail "wrote on standard output"
  check_files
  [ "$failed" = 0 ] && echo "ok: $call"
done <<<"$cases"

while IFS=$'\t' read -r code expected how words; do
  [ -n "$code" ] || continue
  fill "$words" || { echo "skip (no full disk here): $words"; continue; }
  run "$how"
  [ "$rc" = "$code" ] || fail "exit code $rc, not $code"
  if [ "$expected" != - ]; then
    expected="$tool: $(expand "$expected")"
    [ "$(tail -n 1 "$work/stderr")" = "$expected" ] ||
      fail "standard error ends: $(tail -n 1 "$work/stderr" | head -c 300), not: $expected"
    [ -s "$work/stdout" ] && fail "wrote on standard output"
  else
    [ -s "$work/stderr" ] && fail "standard error: $(head -c 300 "$work/stderr")"
    tail -n 1 "$work/stdout" | grep -qE '^[0-9]+ figures met, [1-9][0-9]* missed$' ||
      fail "no verdict of missed figures: $(tail -n 1 "$work/stdout")"
  fi
  check_files
  [ "$failed" = 0 ] && echo "ok: $call"
done <<<"$failures"

# A valid call still runs: the shipped set, which meets every figure, comes
# out of a short round unchanged, in place of the file that was there.
if [ "$tool" = recorded_games_generator ]; then
  printf 'kept\n' >"$out"
  "$program" --from "$games" --seed 1 --steps 10 --temperature 0.5 --transpositions "$out" 2>"$work/stderr" \
    && cmp -s "$games" "$out" && [ ! -e "$out.part" ] ||
    { echo "FAIL: a short round on the shipped set"; cat "$work/stderr"; status=1; }
fi
exit $status
