#pragma once
// Every program-wide variable of the game, with its type and start value.
// A default-constructed GameState is the state at program start and after a
// restart: every text "", every number 0, every table entry alike.

#include <array>
#include <cstdint>
#include <string>

#include "board/board_geometry.h"
#include "board/numbered_table.h"

namespace rowstack {

using Text = std::string;
template <typename T>
using CellTable = std::array<T, kCells>;
using MoveScoreTable = CellTable<std::int64_t>;

inline constexpr int kLineWindowSlots = 130;

struct GameState {
  // Board.
  CellTable<Text> board_cells{};
  CellTable<Text> playable_marks{};
  CellTable<Text> cell_move_numbers{};

  // Move numbers and last move.
  std::int64_t move_count = 0;
  Text move_number_text;
  Text last_move_cell;
  Text last_move_side;

  // Board copies and board strings.
  CellTable<Text> board_copy{};
  CellTable<Text> board_copy_swapped{};
  Text board_string;
  Text board_string_swapped;

  // Histories, numbered by move from 1.
  NumberedTable<Text, 1, 43> board_history{};
  NumberedTable<Text, 1, 42> board_history_swapped{};
  NumberedTable<Text, 1, 42> move_history{};

  // Line windows 0..129; only the 69 inside the board are ever built.
  std::array<Text, kLineWindowSlots> line_windows{};

  // Move in progress.
  Text chosen_move;
  Text move_side;
  Text opponent_side;

  // Game-over and moved flags.
  std::int16_t x_won = 0;
  std::int16_t o_won = 0;
  std::int16_t board_full = 0;
  std::int16_t human_x_moved = 0;
  std::int16_t human_o_moved = 0;
  std::int16_t computer_x_moved = 0;
  std::int16_t computer_o_moved = 0;
  std::int16_t random_o_moved = 0;

  // Win/block flags.
  std::int16_t win_found_x = 0;
  std::int16_t block_found_x = 0;
  std::int16_t win_found_o = 0;
  std::int16_t block_found_o = 0;

  // Scores and vetoes.
  MoveScoreTable move_score_x{};
  MoveScoreTable move_score_o{};
  CellTable<Text> veto_mark_x{};
  CellTable<Text> veto_mark_o{};

  // Move choice and random draws.
  std::int64_t select_threshold_x = 0;
  std::int64_t select_threshold_o = 0;
  std::int16_t random_pick = 0;

  // Series options (kept from game to game).
  std::int16_t game_type = 0;
  std::int64_t play_speed = 0;
  Text opening_mode;
  Text use_ai_x;
  Text use_ai_o;
  Text use_learning_x;
  Text use_learning_o;
  Text save_learning_x;
  Text save_learning_o;
  Text first_mover_choice;

  // Series counters, statistics and first mover (kept).
  std::int64_t games_left = 0;
  std::int64_t games_played = 0;
  std::int64_t wins_o = 0;
  std::int64_t wins_x = 0;
  std::int64_t draws = 0;
  Text last_result;
  Text next_first_mover;
  Text start_answer;
  Text quit_answer;
  std::int64_t delay_counter = 0;

  // Working variables of the learning files and the logs (cleared per game).
  Text learning_file_name_x;
  Text learning_file_name_o;
  Text games_file_name;
  Text boards_file_name;
  Text record_board_x;
  Text record_cell_x;
  std::int64_t record_weight_x = 0;
  std::int64_t record_count_x = 0;
  Text record_board_o;
  Text record_cell_o;
  std::int64_t record_weight_o = 0;
  std::int64_t record_count_o = 0;
  std::int64_t run_weight = 0;
  std::int64_t record_count_value = 0;
  std::int64_t learn_total = 0;
  float x_total = 0;
  float o_total = 0;
  float x_percent = 0;
  float o_percent = 0;
  double score_total = 0;

  // Penalty values of the winning-cell penalties (kept).
  std::int16_t own_win_penalty_x = 0;
  std::int16_t opponent_win_penalty_x = 0;
  std::int16_t own_win_penalty_o = 0;
  std::int16_t opponent_win_penalty_o = 0;
};

}  // namespace rowstack
