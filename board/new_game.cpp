#include "board/new_game.h"

namespace rowstack {

namespace {
const Text kEmptyBoard(kCells, ' ');
}

// Brings the game's own variables back to the state of an empty board. The
// series options, counters, next_first_mover and the penalty values stay.
void reset_game_state(GameState& s) {
  s.learning_file_name_x = s.learning_file_name_o = "";
  s.games_file_name = s.boards_file_name = "";
  s.move_number_text = "";
  s.cell_move_numbers.fill("  ");
  s.last_move_side = s.last_move_cell = "";
  s.record_board_x = s.record_cell_x = "";
  s.record_weight_x = s.record_count_x = s.select_threshold_x = 0;
  s.record_board_o = s.record_cell_o = "";
  s.record_weight_o = s.record_count_o = s.select_threshold_o = 0;
  s.x_total = s.o_total = s.x_percent = s.o_percent = 0;
  s.score_total = 0;
  s.random_pick = 0;
  s.board_string = s.board_string_swapped = kEmptyBoard;
  s.move_count = s.run_weight = s.record_count_value = s.learn_total = 0;
  s.move_side = s.opponent_side = s.chosen_move = "";
  s.win_found_x = s.block_found_x = s.win_found_o = s.block_found_o = 0;
  s.human_x_moved = s.human_o_moved = s.computer_x_moved = s.computer_o_moved = s.random_o_moved = 0;
  s.board_cells.fill(" ");
  s.playable_marks.fill(" ");
  s.board_copy.fill(" ");
  s.board_copy_swapped.fill(" ");
  s.move_score_x.fill(0);
  s.move_score_o.fill(0);
  s.veto_mark_x.fill("");
  s.veto_mark_o.fill("");
  s.board_history.fill("");
  s.board_history[1] = kEmptyBoard;
  s.board_history_swapped.fill("");
  s.move_history.fill("");
  s.line_windows.fill("");
  s.o_won = s.x_won = s.board_full = 0;
}

// The board set-up at the top of every game: all cells empty, only row 1
// open for a mark.
void set_up_board(GameState& s) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      s.board_cells[cell_index(column, row)] = " ";
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      s.playable_marks[cell_index(column, row)] = row == 1 ? " " : "#";
    }
  }
}

// Clears one side's 42 scores and then its 42 vetoes, as every turn begins.
void clear_move_scores(GameState& s, const Side& side) {
  (s.*side.move_score).fill(0);
  for (Text& veto : s.*side.veto_mark) veto.clear();
}

}  // namespace rowstack
