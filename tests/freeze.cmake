# The behaviour freeze: short scripted series of every game type whose
# outputs must match the hashes recorded in tests/freeze/expected.md5 (see
# the script for how to record them anew).
add_test(NAME behaviour_freeze
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/freeze/series_freeze.sh $<TARGET_FILE:rowstack-script>)
