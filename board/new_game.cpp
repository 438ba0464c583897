#include "board/new_game.h"

namespace rowstack {

// Brings the game's own variables back to the state of an empty board. The
// series options, counters, next_first_mover and the penalty values stay.
void reset_game_state(GameState& s) {
  s.learning_file_name = {};
  s.games_file_name = s.boards_file_name = {};
  s.move_number_text = 0;
  s.cell_move_numbers.fill(0);
  s.last_move_side = Mark::none;
  s.last_move_cell = kNoCell;
  for (Side side : kBothSides) {
    s.record_board[side].clear();
    s.record_cell[side].clear();
    s.record_weight[side] = s.record_count[side] = s.select_threshold[side] = 0;
  }
  s.total = {};
  s.percent = {};
  s.score_total = 0;
  s.random_pick = 0;
  s.board_string = s.board_string_swapped = Board{};
  s.move_count = s.run_weight = s.record_count_value = s.learn_total = 0;
  s.move_side = s.opponent_side = Mark::none;
  s.chosen_move = kNoCell;
  s.win_found = {};
  s.block_found = {};
  s.human_x_moved = s.human_o_moved = s.computer_x_moved = s.computer_o_moved = s.random_o_moved = 0;
  s.board_cells = Board{};
  s.playable_marks = kAllCells;
  s.board_copy = s.board_copy_swapped = Board{};
  s.move_score = {};
  s.veto_mark = {};
  s.board_history.fill(Board{});
  s.board_history_swapped.fill(Board{});
  s.move_history.fill(kNoCell);
  s.line_windows = kNoLineWindows;
  s.won = {};
  s.board_full = 0;
}

// The board set-up at the top of every game: all cells empty, only row 1
// open for a mark.
void set_up_board(GameState& s) {
  s.board_cells = Board{};
  s.playable_marks = kBottomRow;
}

// Clears one side's 42 scores and its 42 vetoes, as every turn begins.
void clear_move_scores(GameState& s, Side side) {
  s.move_score[side].fill(0);
  s.veto_mark[side] = 0;
}

}  // namespace rowstack
