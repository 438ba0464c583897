# The game ended by a failing allocation: a test seam that replaces the
# global operator new (tests/support/failing_allocation.cpp) in these
# programs alone, never in the shipped ones nor in the main test program.

# The scripted driver as shipped, with the failing allocation asked for in
# its environment.
add_executable(rowstack-script-failing ${CMAKE_SOURCE_DIR}/app/main_script.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/failing_allocation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/failing_allocation_from_environment.cpp)
target_link_libraries(rowstack-script-failing PRIVATE rowstack_core)

file(GLOB FAILING_ALLOCATION_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/failing_allocation/*_test.cpp)
add_executable(rowstack_failing_allocation_tests ${FAILING_ALLOCATION_TESTS}
  ${CMAKE_CURRENT_SOURCE_DIR}/support/failing_allocation.cpp)
target_link_libraries(rowstack_failing_allocation_tests PRIVATE rowstack_core GTest::gtest GTest::gtest_main)
target_compile_definitions(rowstack_failing_allocation_tests PRIVATE
  ROWSTACK_SCRIPT_FAILING_EXE="$<TARGET_FILE:rowstack-script-failing>")
add_dependencies(rowstack_failing_allocation_tests rowstack-script-failing)
gtest_discover_tests(rowstack_failing_allocation_tests DISCOVERY_TIMEOUT 60)
