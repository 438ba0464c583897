# The links of the README and of the pages in docs/ and tools/: each names a
# file that exists (and a heading that exists), and the checker finds a link
# to a missing file and one to a missing heading.
set(ROWSTACK_LINK_CHECKER ${CMAKE_SOURCE_DIR}/tools/check_doc_links.sh)
add_test(NAME doc_links COMMAND bash ${ROWSTACK_LINK_CHECKER} ${CMAKE_SOURCE_DIR})
add_test(NAME doc_links_checker
  COMMAND bash -c [=[
    tree=$(mktemp -d) && trap 'rm -rf "$tree"' EXIT
    mkdir -p "$tree/docs" "$tree/tools"
    printf '# Top\n\n## Two words\n\n[ok](docs/A.md) [ok](#top) [web](https://example.org/x)\n' >"$tree/README.md"
    printf '[ok](../README.md#two-words) ![gone](pictures/gone.png)\n' >"$tree/docs/A.md"
    printf '```\n[in code](nowhere.md)\n```\n[bad](../README.md#three)\n' >"$tree/tools/B.md"
    out=$(bash "$0" "$tree" 2>&1) && { echo "passed broken links"; exit 1; }
    [ "$(wc -l <<<"$out")" = 2 ] || { echo "expected two broken links: $out"; exit 1; }
    grep -qx 'docs/A.md: pictures/gone.png: no such file' <<<"$out" || { echo "missed the missing file: $out"; exit 1; }
    grep -q '^tools/B.md: ../README.md#three: no such heading' <<<"$out" || { echo "missed the missing heading: $out"; exit 1; }
  ]=] ${ROWSTACK_LINK_CHECKER})
