# The include floors: the source tree passes the checker, and the checker
# names the offending lines of a small tree that breaks the rule (an include
# running upwards and one across a floor) and passes its allowed one.
set(ROWSTACK_FLOOR_CHECKER ${CMAKE_SOURCE_DIR}/tools/check_include_floors.sh)
add_test(NAME include_floors COMMAND bash ${ROWSTACK_FLOOR_CHECKER} ${CMAKE_SOURCE_DIR})
add_test(NAME include_floors_checker
  COMMAND bash -c [=[
    out=$(bash "$0" "$1" 2>&1) && { echo "passed a tree that breaks the rule"; exit 1; }
    grep -q '^board/reaches_up.h:4: ' <<<"$out" || { echo "missed the upward include"; exit 1; }
    grep -q '^tactics/sideways.cpp:2: ' <<<"$out" || { echo "missed the include across a floor"; exit 1; }
    ! grep -q '^game/' <<<"$out" || { echo "refused an allowed include"; exit 1; }
  ]=] ${ROWSTACK_FLOOR_CHECKER} ${CMAKE_CURRENT_SOURCE_DIR}/include_floors/upward)
