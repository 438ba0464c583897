# The window's key mapping and backend are tested without a display; the
# real program is tested end to end in an X server when one can be started.
target_sources(rowstack_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/window_backend.cpp)
