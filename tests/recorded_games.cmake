# Every stated figure of the shipped recorded games and of the two tables
# drawn from them. The figures that the set does not meet yet are listed one a
# line in recorded_games_open.txt: the test fails when any other figure is
# missed, and when a listed one is met (then the line goes).
add_test(NAME recorded_games_figures
  COMMAND recorded_games_checker ${CMAKE_SOURCE_DIR}/data/recorded_games.txt
          --open ${CMAKE_CURRENT_SOURCE_DIR}/recorded_games_open.txt)
