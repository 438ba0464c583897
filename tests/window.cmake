# The window's key mapping, backend and averaging are tested without a
# display; the real program is tested end to end in an X server of its own.
target_sources(rowstack_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/window_backend.cpp
  ${CMAKE_SOURCE_DIR}/platform/window_shrink.cpp)

# Sends the messages that a window manager sends or takes (close, maximise).
find_package(X11 REQUIRED)
add_executable(rowstack-x-message ${CMAKE_CURRENT_SOURCE_DIR}/e2e/x_message.cpp)
target_link_libraries(rowstack-x-message PRIVATE X11::X11)

# Under the sanitizers the window program runs on Mesa's software GL driver,
# which leaves a few blocks allocated at exit and is unloaded before the leak
# check could name it: the window tests run without the leak check (the
# address and undefined-behaviour checks stay on; the core's leaks are
# checked by the unit tests and the scripted series). There the computer
# series closed midway play about a tenth as many games.
set(WINDOW_SCENARIOS series close alt-f4 no-display no-thread close-series break-series long-pause destroyed lost-connection frame shrunk)
foreach(scenario IN LISTS WINDOW_SCENARIOS)
  add_test(NAME window_${scenario}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_test.sh ${scenario}
      $<TARGET_FILE:rowstack> $<TARGET_FILE:rowstack-script> $<TARGET_FILE:rowstack-x-message>)
  set_tests_properties(window_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  if(ROWSTACK_SANITIZE)
    set(environment "ASAN_OPTIONS=detect_leaks=0")
    if(scenario MATCHES "^(close|break)-series$")
      string(APPEND environment ";E2E_SERIES_GAMES=1000")
    endif()
    set_tests_properties(window_${scenario} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endforeach()

# The pictures of the game in docs/pictures/ are made again from the real
# window and compared with the ones kept.
add_test(NAME window_pictures
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/pictures.sh --check $<TARGET_FILE:rowstack> $<TARGET_FILE:rowstack-script>)
set_tests_properties(window_pictures PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
if(ROWSTACK_SANITIZE)
  set_tests_properties(window_pictures PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
