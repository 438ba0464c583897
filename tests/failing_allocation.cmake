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

# The window program as shipped, with the failing allocation asked for in
# its environment (the window test "failing-allocation").
add_executable(rowstack-failing ${CMAKE_SOURCE_DIR}/app/main_window.cpp ${WINDOW_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/support/failing_allocation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/failing_allocation_from_environment.cpp)
target_link_libraries(rowstack-failing PRIVATE rowstack_core GLUT::GLUT GLEW::GLEW OpenGL::GL OpenGL::GLX X11::X11)
add_test(NAME window_failing-allocation
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_test.sh failing-allocation
    $<TARGET_FILE:rowstack-failing> $<TARGET_FILE:rowstack-script> $<TARGET_FILE:rowstack-x-message>)
set_tests_properties(window_failing-allocation PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
if(ROWSTACK_SANITIZE)
  set_tests_properties(window_failing-allocation PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
