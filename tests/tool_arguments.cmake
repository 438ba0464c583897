# Command lines that the tools cannot take: each ends the tool at once with
# exit code 2 and one line naming the argument. The generator is tested where
# it is built; its reading alone is in the unit tests of every build.
foreach(tool recorded_games_checker builtin_table_generator recorded_games_generator)
  if(TARGET ${tool})
    add_test(NAME ${tool}_arguments
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/tool_arguments.sh ${tool} $<TARGET_FILE:${tool}>
        ${CMAKE_SOURCE_DIR}/data/recorded_games.txt)
  endif()
endforeach()
