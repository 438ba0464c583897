# The fuzz targets of the learning files (the record reader, and the append
# path), built with clang's libFuzzer (the rest of the build uses the default
# compiler) and run for a short, bounded time as tests. Skipped when clang or
# libFuzzer is not available.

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
  # The learning code that both targets drive, as plain sources: clang builds
  # them apart from the rest of the build.
  set(fuzz_learning_sources
    ${CMAKE_SOURCE_DIR}/learning/learning_record.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_index.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_append.cpp
    ${CMAKE_SOURCE_DIR}/learning/unconfirmed_records.cpp
    ${CMAKE_SOURCE_DIR}/learning/board_table.cpp
    ${CMAKE_SOURCE_DIR}/learning/learning_board_scan.cpp
    ${CMAKE_SOURCE_DIR}/platform/file_bytes.cpp
    ${CMAKE_SOURCE_DIR}/platform/change_times.cpp
    ${CMAKE_SOURCE_DIR}/learning/zeroed_array.cpp
    ${CMAKE_SOURCE_DIR}/platform/file_table.cpp)
  file(GLOB fuzz_learning_headers ${CMAKE_SOURCE_DIR}/learning/*.h ${CMAKE_SOURCE_DIR}/platform/file_*.h
    ${CMAKE_SOURCE_DIR}/platform/change_times.h)

  # A target `name` from tests/fuzz/<name>.cpp, run for a short, bounded time
  # as the test `test` over its seeds in tests/fuzz/<name>_seeds.
  function(rowstack_fuzz_target name test)
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(sources ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cpp ${fuzz_learning_sources})
    add_custom_command(
      OUTPUT ${exe}
      COMMAND ${ROWSTACK_FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
              -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR} ${sources} -o ${exe}
      DEPENDS ${sources} ${fuzz_learning_headers}
      COMMENT "Building the fuzz target ${name} with ${ROWSTACK_FUZZ_CXX}"
      VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${exe})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}_seeds)
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              ${exe} -max_total_time=20 -max_len=4096 -timeout=10 ${corpus} ${seeds})
    set_tests_properties(${test} PROPERTIES TIMEOUT 120)
  endfunction()

  rowstack_fuzz_target(learning_record_fuzz LearningRecordFuzz)
  rowstack_fuzz_target(learning_append_fuzz LearningAppendFuzz)
else()
  message(STATUS "clang++ with libFuzzer not found: the learning fuzz tests are skipped")
endif()
