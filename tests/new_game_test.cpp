#include "board/new_game.h"

#include <gtest/gtest.h>

namespace rowstack {
namespace {

GameState fresh_game() {
  GameState s;
  reset_game_state(s);
  set_up_board(s);
  return s;
}

TEST(NewGame, OnlyRowOneIsPlayableAtTheTopOfAGame) {
  const GameState s = fresh_game();
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(s.board_cells[i], " ");
    EXPECT_EQ(s.playable_marks[i], row_of(i) == 1 ? " " : "#") << cell_name(i);
  }
}

TEST(NewGame, EmptyAndBlankStayDistinct) {
  const GameState s = fresh_game();
  const Text empty_board(42, ' ');
  EXPECT_EQ(s.board_string, empty_board);
  EXPECT_EQ(s.board_string_swapped, empty_board);
  EXPECT_EQ(s.board_history[1], empty_board);
  EXPECT_EQ(s.board_history[2], "");
  EXPECT_EQ(s.board_history_swapped[1], "");
  EXPECT_EQ(s.move_history[1], "");
  EXPECT_EQ(s.cell_move_numbers[0], "  ");
  EXPECT_EQ(s.veto_mark_x[0], "");
  EXPECT_EQ(s.line_windows[0], "");
  EXPECT_EQ(s.chosen_move, "");
  EXPECT_EQ(s.board_copy[41], " ");
}

TEST(NewGame, ResetKeepsTheSeriesAndClearsTheGame) {
  GameState s;
  s.game_type = 2;
  s.games_played = 3;
  s.next_first_mover = "O";
  s.own_win_penalty_x = -1000;
  s.learn_total = 17;
  s.move_count = 9;
  s.x_won = 1;
  reset_game_state(s);
  EXPECT_EQ(s.game_type, 2);
  EXPECT_EQ(s.games_played, 3);
  EXPECT_EQ(s.next_first_mover, "O");
  EXPECT_EQ(s.own_win_penalty_x, -1000);
  EXPECT_EQ(s.learn_total, 0);
  EXPECT_EQ(s.move_count, 0);
  EXPECT_EQ(s.x_won, 0);
}

TEST(NewGame, ClearingOneSideLeavesTheOther) {
  GameState s = fresh_game();
  s.move_score_x[3] = 5;
  s.veto_mark_x[3] = "N";
  s.move_score_o[3] = 7;
  s.veto_mark_o[3] = "N";
  clear_move_scores(s, side_x);
  EXPECT_EQ(s.move_score_x[3], 0);
  EXPECT_EQ(s.veto_mark_x[3], "");
  EXPECT_EQ(s.move_score_o[3], 7);
  EXPECT_EQ(s.veto_mark_o[3], "N");
}

}  // namespace
}  // namespace rowstack
