# Every stated figure of the shipped recorded games and of the two tables
# drawn from them: the checker exits non-zero when one of them differs.
add_test(NAME recorded_games_figures
  COMMAND recorded_games_checker ${CMAKE_SOURCE_DIR}/data/recorded_games.txt)
