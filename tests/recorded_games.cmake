# Every stated figure of the shipped recorded games and of the two tables
# drawn from them: the test fails when any figure is missed.
add_test(NAME recorded_games_figures
  COMMAND recorded_games_checker ${CMAKE_SOURCE_DIR}/data/recorded_games.txt)
