#!/usr/bin/env bash
# Command lines that a tool cannot take. Each must end it at once (within a
# few seconds, where a call taken as valid can run for hours) with exit code
# 2, exactly one line on standard error naming the argument, nothing on
# standard output, and the output file left as it was.
# usage: tool_arguments.sh TOOL PROGRAM RECORDED_GAMES
set -u
tool=$1
program=$(realpath "$2")
games=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out.txt
missing=$work/missing.txt
folder=$work/folder
mkdir "$folder"

# One case a line: the line the tool must write after "TOOL: ", a tab, and
# its arguments; @GAMES@ is the shipped set, @OUT@ an output file that holds
# something already, @MISSING@ a file that is not there, @FOLDER@ a folder.
case $tool in
  recorded_games_checker) cases=$(cat <<'EOF'
--bogus: unknown argument	--bogus
-x: unknown argument	@GAMES@ -x
@OUT@: an argument too many	@GAMES@ @OUT@
@MISSING@: No such file or directory	@MISSING@
@FOLDER@: Is a directory	@FOLDER@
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
EOF
  ) ;;
  *) echo "no cases for $tool"; exit 1 ;;
esac

status=0
failed=0
fail() { echo "FAIL: $call: $*"; failed=1; status=1; }
while IFS=$'\t' read -r expected words; do
  read -r -a argv <<<"$words"
  for i in "${!argv[@]}"; do
    word=${argv[$i]//@GAMES@/$games}
    word=${word//@OUT@/$out}
    word=${word//@MISSING@/$missing}
    argv[$i]=${word//@FOLDER@/$folder}
  done
  expected=${expected//@OUT@/$out}
  expected=${expected//@MISSING@/$missing}
  expected="$tool: ${expected//@FOLDER@/$folder}"
  printf 'kept\n' >"$out"
  rm -f "$out.part"
  (cd "$work" && timeout 20 "$program" "${argv[@]}" >"$work/stdout" 2>"$work/stderr")
  rc=$?
  call="$tool ${argv[*]}"
  failed=0
  [ "$rc" = 2 ] || fail "exit code $rc, not 2"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "standard error: $(head -c 300 "$work/stderr"), not: $expected"
  [ "$(wc -l <"$work/stderr")" = 1 ] || fail "$(wc -l <"$work/stderr") lines on standard error"
  [ -s "$work/stdout" ] && fail "wrote on standard output"
  [ "$(cat "$out")" = kept ] || fail "the output file changed"
  [ -e "$out.part" ] && fail "left $out.part"
  [ -e "$work/--bogus" ] && fail "wrote a file named --bogus"
  [ "$failed" = 0 ] && echo "ok: $call"
done <<<"$cases"

# A valid call still runs: the shipped set, which meets every figure, comes
# out of a short round unchanged.
if [ "$tool" = recorded_games_generator ]; then
  "$program" --from "$games" --seed 1 --steps 10 --temperature 0.5 --transpositions "$out" 2>"$work/stderr" \
    && cmp -s "$games" "$out" || { echo "FAIL: a short round on the shipped set"; cat "$work/stderr"; status=1; }
fi
exit $status
