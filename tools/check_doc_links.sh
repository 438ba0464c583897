#!/usr/bin/env bash
# Checks that every relative link of the README and of the pages in docs/
# and tools/ names a file that exists, and that a link to a heading of a
# Markdown page (#name) names one of its headings. Links in code blocks and
# links to other sites are not looked at.
#
#   tools/check_doc_links.sh [ROOT]     (ROOT: the source tree, default .)
#
# Prints every broken link as PAGE: TARGET: why, and exits 1 when there is one.
set -uo pipefail
cd "${1:-.}" || exit 2

# The names that links give to a page's headings: lower case, blanks made
# dashes, all else but letters, digits, dashes and underscores dropped.
headings() {
  awk '/^```/ { code = !code; next } !code && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
    tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

# The targets of a page's links and pictures, ](target), outside code blocks.
targets() {
  awk '/^```/ { code = !code; next } !code' "$1" | grep -oE '\]\([^) ]+' | sed 's/^](//'
}

status=0
for page in README.md docs/*.md tools/*.md; do
  [ -f "$page" ] || continue
  while IFS= read -r target; do
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    anchor=""
    [[ $target == *"#"* ]] && anchor=${target#*#}
    file=$page
    [ -n "$path" ] && file=$(dirname "$page")/$path
    if [ ! -e "$file" ]; then
      echo "$page: $target: no such file"
      status=1
    elif [ -n "$anchor" ] && [[ $file == *.md ]] && ! headings "$file" | grep -qxF -- "$anchor"; then
      echo "$page: $target: no such heading in $file"
      status=1
    fi
  done < <(targets "$page")
done
exit $status
