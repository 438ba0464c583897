# A learning file that another program keeps replacing while a series saves
# to it: every record lands or is told. Run alone, so that the replacing
# program holds the lock as briefly as it means to.
add_executable(rowstack-file-replacer ${CMAKE_CURRENT_SOURCE_DIR}/e2e/file_replacer.cpp)
add_test(NAME learning_file_replaced_back_to_back
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replaced_file.sh $<TARGET_FILE:rowstack-script>
    $<TARGET_FILE:rowstack-file-replacer>)
set_tests_properties(learning_file_replaced_back_to_back PROPERTIES RUN_SERIAL TRUE TIMEOUT 300 SKIP_RETURN_CODE 77)
