# Two instances of the game learning in one folder on a filesystem of 1 KiB
# blocks; skipped where a loop device cannot be mounted.
add_test(NAME two_instances_one_folder
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/two_instances.sh $<TARGET_FILE:rowstack-script>)
set_tests_properties(two_instances_one_folder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
