# The main program is shared by the window program and the scripted driver,
# so it belongs to rowstack_core although its file name starts with main_.
target_sources(rowstack_core PRIVATE ${CMAKE_SOURCE_DIR}/game/main_program.cpp)
