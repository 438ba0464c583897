# Under the sanitizers the window program runs on Mesa's software GL driver,
# which leaves a few blocks allocated at exit and is unloaded before the leak
# check could name it: the window tests run without the leak check (the
# address and undefined-behaviour checks stay on; the core's leaks are
# checked by the unit tests and the scripted series).
if(ROWSTACK_SANITIZE)
  foreach(scenario IN LISTS WINDOW_SCENARIOS)
    set_tests_properties(window_${scenario} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
  # The computer series closed midway play about a tenth as many games.
  foreach(scenario IN ITEMS close-series break-series)
    set_tests_properties(window_${scenario} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;E2E_SERIES_GAMES=1000")
  endforeach()
endif()
