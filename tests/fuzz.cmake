# The fuzz target of the learning-record reader, built with clang's libFuzzer
# (the rest of the build uses the default compiler) and run for a short,
# bounded time as a test. Skipped when clang or libFuzzer is not available.

find_program(ROWSTACK_FUZZ_CXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(ROWSTACK_FUZZ_OK FALSE)
if(ROWSTACK_FUZZ_CXX)
  set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${ROWSTACK_FUZZ_CXX} -fsanitize=fuzzer ${probe_dir}/probe.cpp -o ${probe_dir}/probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(ROWSTACK_FUZZ_OK TRUE)
  endif()
endif()

if(ROWSTACK_FUZZ_OK)
  set(fuzz_sources
    ${CMAKE_SOURCE_DIR}/tests/fuzz/learning_record_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_record.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_index.cpp
    ${CMAKE_SOURCE_DIR}/learning/board_table.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_board_scan.cpp
    ${CMAKE_SOURCE_DIR}/platform/file_bytes.cpp
    ${CMAKE_SOURCE_DIR}/learning/zeroed_array.cpp
    ${CMAKE_SOURCE_DIR}/platform/file_table.cpp)
  set(fuzz_exe ${CMAKE_CURRENT_BINARY_DIR}/learning_record_fuzz)
  add_custom_command(
    OUTPUT ${fuzz_exe}
    COMMAND ${ROWSTACK_FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR} ${fuzz_sources} -o ${fuzz_exe}
    DEPENDS ${fuzz_sources}
            ${CMAKE_SOURCE_DIR}/learning/learning_record.h
            ${CMAKE_SOURCE_DIR}/learning/learning_index.h
            ${CMAKE_SOURCE_DIR}/learning/board_table.h
            ${CMAKE_SOURCE_DIR}/learning/learning_board_scan.h
            ${CMAKE_SOURCE_DIR}/platform/file_bytes.h
            ${CMAKE_SOURCE_DIR}/learning/zeroed_array.h
    COMMENT "Building the learning-record fuzz target with ${ROWSTACK_FUZZ_CXX}"
    VERBATIM)
  add_custom_target(learning_record_fuzz ALL DEPENDS ${fuzz_exe})
  set(fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/learning_record_corpus)
  add_test(NAME LearningRecordFuzz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${fuzz_exe} -max_total_time=20 -max_len=4096 -timeout=10
            ${fuzz_corpus} ${CMAKE_SOURCE_DIR}/tests/fuzz/learning_record_seeds)
  set_tests_properties(LearningRecordFuzz PROPERTIES TIMEOUT 120)
  file(MAKE_DIRECTORY ${fuzz_corpus})
else()
  message(STATUS "clang++ with libFuzzer not found: the learning-record fuzz test is skipped")
endif()
