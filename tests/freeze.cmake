# The behaviour freeze: short scripted series of every game type whose
# outputs must match the hashes recorded in tests/freeze/expected.md5; the
# files kept in tests/freeze/expected.tar.gz show the first line that differs
# (see the script for how to record both anew).
add_test(NAME behaviour_freeze
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/freeze/series_freeze.sh $<TARGET_FILE:rowstack-script>)
