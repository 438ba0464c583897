# The window's key mapping and backend are tested without a display; the
# real program is tested end to end in an X server of its own.
target_sources(rowstack_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/window_backend.cpp)

# Sends the close request that a window manager sends for the close box.
find_package(X11 REQUIRED)
add_executable(rowstack-close-window ${CMAKE_CURRENT_SOURCE_DIR}/e2e/close_window.cpp)
target_link_libraries(rowstack-close-window PRIVATE X11::X11)

foreach(scenario IN ITEMS series close no-display)
  add_test(NAME window_${scenario}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_test.sh ${scenario}
      $<TARGET_FILE:rowstack> $<TARGET_FILE:rowstack-script> $<TARGET_FILE:rowstack-close-window>)
  set_tests_properties(window_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endforeach()
