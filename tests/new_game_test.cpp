/*
 * Checks how a new game's state is prepared: reset_game_state first, then set_up_board, both
 * working on one GameState. Two tests look at the state after both steps, one runs the reset alone
 * on a state with values already in it, and the last clears one side's move scores after both
 * sides were filled. Board positions are cell indexes from 0 to 41.
 */
#include "board/new_game.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/state_text.h"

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
  // The comparison works both ways: a cell of row 1 missing from the playable set fails, and so
  // does a cell of another row found in it.
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(s.board_cells.mark_at(i), Mark::blank);
    EXPECT_EQ(has_cell(s.playable_marks, i), row_of(i) == 1) << cell_name(i);
  }
}

// Every board of a new game is blank; no cell, move number or side is named
// and no line window is built yet (unlike a built window of four blanks).
TEST(NewGame, BoardsAreBlankAndNothingIsNamedOrBuilt) {
  const GameState s = fresh_game();
  const std::string empty_board(42, ' ');
  EXPECT_EQ(testing::text(s.board_string), empty_board);
  EXPECT_EQ(testing::text(s.board_string_swapped), empty_board);
  EXPECT_EQ(testing::text(s.board_history[1]), empty_board);
  EXPECT_EQ(testing::text(s.board_history[2]), empty_board);
  EXPECT_EQ(testing::text(s.board_history_swapped[1]), empty_board);
  EXPECT_EQ(s.move_history[1], kNoCell);
  EXPECT_EQ(s.cell_move_numbers[0], 0);
  // Number 0 stands for no move and gives two blanks, not a zero. The length is passed because the
  // text is taken from a bare pointer.
  EXPECT_EQ(std::string(move_number_digits(s.cell_move_numbers[0]).data(), 2), "  ");
  EXPECT_EQ(testing::cell_names(s.veto_mark[side_x]), "");
  EXPECT_EQ(testing::window_text(s.line_windows[0]), "");
  EXPECT_EQ(s.chosen_move, kNoCell);
  EXPECT_EQ(s.board_copy.mark_at(41), Mark::blank);
}

TEST(NewGame, ResetKeepsTheSeriesAndClearsTheGame) {
  GameState s;
  s.game_type = 2;
  s.games_played = 3;
  s.next_first_mover = Mark::o;
  s.own_win_penalty[side_x] = -1000;
  s.learn_total = 17;
  s.move_count = 9;
  s.won[side_x] = 1;
  reset_game_state(s);
  EXPECT_EQ(s.game_type, 2);
  EXPECT_EQ(s.games_played, 3);
  EXPECT_EQ(s.next_first_mover, Mark::o);
  // The penalty outlives the reset, as the series settings do, while learn_total goes back to 0
  // with the game.
  EXPECT_EQ(s.own_win_penalty[side_x], -1000);
  EXPECT_EQ(s.learn_total, 0);
  EXPECT_EQ(s.move_count, 0);
  EXPECT_EQ(s.won[side_x], 0);
}

TEST(NewGame, ClearingOneSideLeavesTheOther) {
  GameState s = fresh_game();
  s.move_score[side_x][3] = 5;
  s.veto_mark[side_x] = cell_bit(3);
  s.move_score[side_o][3] = 7;
  s.veto_mark[side_o] = cell_bit(3);
  // Both sides hold values at the same index 3, so a clear that ignored its side argument would
  // show in O's score or veto.
  clear_move_scores(s, side_x);
  EXPECT_EQ(s.move_score[side_x][3], 0);
  EXPECT_FALSE(has_cell(s.veto_mark[side_x], 3));
  EXPECT_EQ(s.move_score[side_o][3], 7);
  EXPECT_TRUE(has_cell(s.veto_mark[side_o], 3));
}

}  // namespace
}  // namespace rowstack
