#!/usr/bin/env bash
# Holds the game's behaviour still: a few short scripted series (every game
# type, learning on, two clocks) whose screens, both logs, both learning files
# and exit codes must hash as recorded in expected.md5 next to this script.
# The files themselves are kept beside the hashes in expected.tar.gz, so that
# a failure shows the first line that differs in each file that changed.
#
#   bash tests/freeze/series_freeze.sh build/rowstack-script           check
#   bash tests/freeze/series_freeze.sh build/rowstack-script --update  record
#
# Record anew only when behaviour changes on purpose (for example when
# data/recorded_games.txt changes, which changes computer play), and say so in
# the commit; --update records the hashes and the files together.
set -euo pipefail
driver=$(realpath "$1")
mode=${2:-check}
here="$(dirname "$(realpath "$0")")"
expected="$here/expected.md5"
kept="$here/expected.tar.gz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME CLOCK KEYS: one series in a folder of its own.
run() {
  local dir="$work/$1"
  mkdir -p "$dir"
  printf '%b' "$3" >"$work/$1.keys"
  (cd "$dir" && "$driver" --clock-ms "$2" --dir . <"$work/$1.keys" >screens 2>err; echo $? >rc)
}

# Human entries, row by row: each column once (some refused as taken or
# unplayable), a lower-case name and a name that is no cell. They run out in
# the second game, which ends the program as a closed window does.
moves=""
for row in 1 2 3 4 5 6; do
  for entry in D C E B F A G d x; do moves+="$entry$row\n"; done
done

clock_a=45296789
clock_b=1000
# Computer against computer, every option on: a MATCH series, then a RISKY+
# series that reads what the first one learned.
run computers "$clock_a" "\n40\n1\n2\n\n\n\n\n\n\n\n\n\n25\n1\n2\n\n\n\n\n\n\nR\nQ\nk"
# Random player against the computer, learning on, RISKY+.
run random "$clock_b" "\n30\n1\n3\n\n\n\nR\nQ\nk"
# A human against the computer, learning on, the human first.
run human "$clock_b" "\n3\n1\n1\n\n\n\n\nO\n$moves"
# Two humans, learning saved, X first.
run humans "$clock_a" "\n2\n1\n4\n\nX\n$moves"

outputs=$(cd "$work" && find . -mindepth 2 -type f | LC_ALL=C sort)
actual=$(cd "$work" && printf '%s\n' "$outputs" | xargs md5sum)
if [ "$mode" = --update ]; then
  printf '%s\n' "$actual" >"$expected"
  # Stable bytes: the same outputs give the same archive.
  (cd "$work" && printf '%s\n' "$outputs" |
    tar cf - --no-recursion --owner=0 --group=0 --numeric-owner --mtime=@0 -T - | gzip -9n) >"$kept"
  echo "recorded $expected and $kept"
  exit 0
fi

# The recorded files, which must be what the hashes say.
mkdir "$work/expected"
tar xzf "$kept" -C "$work/expected"
if ! (cd "$work/expected" && md5sum --quiet -c "$expected" >/dev/null 2>&1); then
  echo "$kept does not hold the files that $expected records: record both anew with --update" >&2
  exit 1
fi

# first_difference EXPECTED GOT NAME: the first line that differs, numbered,
# with its CRs and tabs shown as \r and \t.
first_difference() {
  if [ ! -f "$1" ]; then
    echo "$3: not recorded, made by this build" >&2
    return
  fi
  if [ ! -f "$2" ]; then
    echo "$3: recorded, not made by this build" >&2
    return
  fi
  awk -v expected="$1" -v got="$2" -v name="$3" '
    function shown(text, more) {
      if (!more) return "(the file ends before this line)"
      gsub(/\r/, "\\r", text)
      gsub(/\t/, "\\t", text)
      return text
    }
    BEGIN {
      for (n = 1;; ++n) {
        a = (getline e < expected) > 0
        b = (getline g < got) > 0
        if (!a && !b) break
        if (a != b || e != g) {
          printf "%s: line %d differs\n  expected: %s\n  got:      %s\n", name, n, shown(e, a), shown(g, b) >"/dev/stderr"
          exit
        }
      }
      printf "%s: the same lines; the line end of the last one differs\n", name >"/dev/stderr"
    }'
}

if ! diff <(printf '%s\n' "$actual") "$expected"; then
  echo "the scripted series differ from the recorded behaviour (lines < are this build's)" >&2
  changed=$( (diff <(printf '%s\n' "$actual") "$expected" || true) | sed -n 's/^[<>] [0-9a-f]*  \.\///p' |
    LC_ALL=C sort -u)
  for name in $changed; do
    first_difference "$work/expected/$name" "$work/$name" "$name"
  done
  exit 1
fi
