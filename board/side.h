#pragma once
// One side's binding: which letters and which of the program-wide variables a
// side-specific routine works on. Each such routine is written once over a
// Side and called with one of the two bindings, side_x or side_o.

#include <cstdint>
#include <string_view>

#include "board/game_state.h"

namespace rowstack {

struct Side {
  int index;                       // 0 for X, 1 for O: a side's entry in a pair
  char letter;                     // 'X' or 'O'
  char opponent;                   // the other letter
  std::string_view name;           // "X" or "O"
  std::string_view opponent_name;  // "O" or "X"

  MoveScoreTable GameState::*move_score;
  CellTable<Text> GameState::*veto_mark;
  std::int16_t GameState::*win_found;
  std::int16_t GameState::*block_found;
  std::int64_t GameState::*select_threshold;
  std::int16_t GameState::*own_win_penalty;
  std::int16_t GameState::*opponent_win_penalty;

  Text GameState::*use_ai;
  Text GameState::*use_learning;
  Text GameState::*save_learning;

  std::string_view learning_file;  // the side's learning file
  Text GameState::*learning_file_name;
  Text GameState::*record_board;
  Text GameState::*record_cell;
  std::int64_t GameState::*record_weight;
  std::int64_t GameState::*record_count;

  float GameState::*total;
  float GameState::*percent;

  std::int16_t GameState::*won;
  std::int64_t GameState::*wins;
  std::int16_t GameState::*human_moved;
  std::int16_t GameState::*computer_moved;
};

inline constexpr std::string_view kLearningFileX = "RORUZO8Z8UDOZ1.TXT";
inline constexpr std::string_view kLearningFileO = "RORUZO8Z8UDOZ2.TXT";

// Both bindings from one table: each line names side X's variable and then
// side O's, so the two sides cannot drift apart.
constexpr Side bind_side(bool x) {
  const auto pick = [x](auto for_x, auto for_o) { return x ? for_x : for_o; };
  return Side{
      pick(0, 1),
      pick('X', 'O'),
      pick('O', 'X'),
      pick(std::string_view("X"), std::string_view("O")),
      pick(std::string_view("O"), std::string_view("X")),
      pick(&GameState::move_score_x, &GameState::move_score_o),
      pick(&GameState::veto_mark_x, &GameState::veto_mark_o),
      pick(&GameState::win_found_x, &GameState::win_found_o),
      pick(&GameState::block_found_x, &GameState::block_found_o),
      pick(&GameState::select_threshold_x, &GameState::select_threshold_o),
      pick(&GameState::own_win_penalty_x, &GameState::own_win_penalty_o),
      pick(&GameState::opponent_win_penalty_x, &GameState::opponent_win_penalty_o),
      pick(&GameState::use_ai_x, &GameState::use_ai_o),
      pick(&GameState::use_learning_x, &GameState::use_learning_o),
      pick(&GameState::save_learning_x, &GameState::save_learning_o),
      pick(kLearningFileX, kLearningFileO),
      pick(&GameState::learning_file_name_x, &GameState::learning_file_name_o),
      pick(&GameState::record_board_x, &GameState::record_board_o),
      pick(&GameState::record_cell_x, &GameState::record_cell_o),
      pick(&GameState::record_weight_x, &GameState::record_weight_o),
      pick(&GameState::record_count_x, &GameState::record_count_o),
      pick(&GameState::x_total, &GameState::o_total),
      pick(&GameState::x_percent, &GameState::o_percent),
      pick(&GameState::x_won, &GameState::o_won),
      pick(&GameState::wins_x, &GameState::wins_o),
      pick(&GameState::human_x_moved, &GameState::human_o_moved),
      pick(&GameState::computer_x_moved, &GameState::computer_o_moved),
  };
}

inline constexpr Side side_x = bind_side(true);
inline constexpr Side side_o = bind_side(false);

}  // namespace rowstack
