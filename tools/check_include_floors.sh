#!/usr/bin/env bash
# Checks that no source file includes a header from a floor above its own:
# each folder of the program may include its own headers and those of lower
# floors only (folders on one floor do not include each other either).
#
#   tools/check_include_floors.sh [ROOT]     (ROOT: the source tree, default .)
#
# Prints every offending include and exits 1 when there is one.
set -euo pipefail
root=${1:-.}

# The floors from the bottom up; folders on one line share a floor.
floors=(
  "platform"
  "board"
  "tactics penalties patterns builtin learning"
  "logs"
  "game"
  "app"
)

declare -A floor_of
for i in "${!floors[@]}"; do
  for dir in ${floors[$i]}; do floor_of[$dir]=$i; done
done

status=0
for dir in "${!floor_of[@]}"; do
  [ -d "$root/$dir" ] || continue
  own=${floor_of[$dir]}
  while IFS= read -r hit; do
    # hit: path:line:#include "folder/name.h"
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[^"]*"([^"]*)".*$/\1/' <<<"${rest#*:}")
    [[ $target == */* ]] || continue  # a header of the build (generated) or of the same folder
    folder=${target%%/*}
    if [ "$folder" = "$dir" ]; then continue; fi
    if [ -n "${floor_of[$folder]+set}" ] && [ "${floor_of[$folder]}" -lt "$own" ]; then continue; fi
    echo "${file#"$root"/}:$line: includes \"$target\" from a floor not below $dir/" >&2
    status=1
  done < <(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
             "$root/$dir"/*.h "$root/$dir"/*.cpp "$root/$dir"/*.inc 2>/dev/null || true)
done
exit $status
