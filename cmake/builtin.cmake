# The recorded games behind the built-in learning table are data of the
# program: data/recorded_games.txt (one game per line) is turned into a list of
# string literals and compiled into rowstack_core.
set(ROWSTACK_RECORDED_GAMES ${CMAKE_SOURCE_DIR}/data/recorded_games.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROWSTACK_RECORDED_GAMES})
file(STRINGS ${ROWSTACK_RECORDED_GAMES} rowstack_recorded_lines)
set(rowstack_recorded_literals "")
foreach(line IN LISTS rowstack_recorded_lines)
  string(REGEX REPLACE "[\r\t ]+$" "" line "${line}")
  if(line MATCHES "[^A-G1-6 ]")
    message(FATAL_ERROR "data/recorded_games.txt: not a list of cell names: ${line}")
  endif()
  string(APPEND rowstack_recorded_literals "\"${line}\\n\"\n")
endforeach()
if(rowstack_recorded_literals STREQUAL "")
  set(rowstack_recorded_literals "\"\"\n")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/recorded_games.inc
  CONTENT "${rowstack_recorded_literals}" @ONLY)

# What the tools share: the strict reading of their command lines, and the
# generator's own (a unit test runs it in every build, the generator or not),
# their output files and how they end. It reads and writes files with the
# game's own platform code, which each program links.
add_library(rowstack_tool_common STATIC ${CMAKE_SOURCE_DIR}/tools/tool_arguments.cpp
  ${CMAKE_SOURCE_DIR}/tools/recorded_games_arguments.cpp ${CMAKE_SOURCE_DIR}/tools/tool_output.cpp
  ${CMAKE_SOURCE_DIR}/tools/tool_main.cpp)
target_include_directories(rowstack_tool_common PUBLIC ${CMAKE_SOURCE_DIR})

# The checker of the recorded set's figures, in every build (a test runs it):
#   build/recorded_games_checker [file]   (the figures; exits 1 when one is missed,
#                                          2 when the file or a game in it cannot be taken)
add_executable(recorded_games_checker ${CMAKE_SOURCE_DIR}/tools/recorded_games_checker.cpp)
target_link_libraries(recorded_games_checker PRIVATE rowstack_tool_common rowstack_core)

# The generator that made the set, with its search and openings fit: a third
# of the code, needed only to make the set again (tools/RECORDED_GAMES.md).
option(ROWSTACK_RECORDED_GAMES_SEARCH "Build the recorded games generator and its search" OFF)
if(ROWSTACK_RECORDED_GAMES_SEARCH)
  add_executable(recorded_games_generator ${CMAKE_SOURCE_DIR}/tools/recorded_games_generator.cpp
    ${CMAKE_SOURCE_DIR}/tools/recorded_games_play.cpp ${CMAKE_SOURCE_DIR}/tools/recorded_games_search.cpp
    ${CMAKE_SOURCE_DIR}/tools/recorded_games_openings.cpp)
  target_link_libraries(recorded_games_generator PRIVATE rowstack_tool_common rowstack_core)
endif()

# The built-in learning table packed into constant data at build time: a small
# tool expands the recorded games and writes the sorted boards with their net
# changes per cell, which builtin/builtin_table.cpp compiles in.
add_executable(builtin_table_generator
  ${CMAKE_SOURCE_DIR}/tools/builtin_table_generator.cpp
  ${CMAKE_SOURCE_DIR}/builtin/recorded_games.cpp
  ${CMAKE_SOURCE_DIR}/builtin/recorded_expansion.cpp
  ${CMAKE_SOURCE_DIR}/platform/file_bytes.cpp
  ${CMAKE_SOURCE_DIR}/platform/file_table.cpp
  ${CMAKE_SOURCE_DIR}/platform/program_signals.cpp)
target_include_directories(builtin_table_generator PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(builtin_table_generator PRIVATE rowstack_tool_common)
set(ROWSTACK_BUILTIN_TABLE ${CMAKE_BINARY_DIR}/generated/builtin_table.inc)
add_custom_command(
  OUTPUT ${ROWSTACK_BUILTIN_TABLE}
  COMMAND builtin_table_generator ${ROWSTACK_RECORDED_GAMES} ${ROWSTACK_BUILTIN_TABLE}
  DEPENDS builtin_table_generator ${ROWSTACK_RECORDED_GAMES}
  COMMENT "Packing the built-in learning table from the recorded games"
  VERBATIM)
target_sources(rowstack_core PRIVATE ${ROWSTACK_BUILTIN_TABLE})
