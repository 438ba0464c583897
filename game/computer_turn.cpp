#include "game/computer_turn.h"

#include <span>

#include "builtin/builtin_learning.h"
#include "game/move_choice.h"
#include "game/move_routine.h"
#include "game/play_speed.h"
#include "learning/learning_lookup.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"
#include "penalties/winning_cell_penalties.h"
#include "tactics/win_or_block.h"

namespace rowstack {

const ComputerSideBinding computer_side_x{
    &side_x,
    Mover::computer_x,
    " RKCOMPAI(X) THINKING!....GMS(",
    find_win_or_block_x,
    mark_under_wins_horizontal_x,
    mark_under_wins_diagonal_x,
    add_column_weights_x,
    score_builtin_learning_x,
    score_window_patterns_x,
    score_learning_file_x,
    threshold_descent_x,
};

const ComputerSideBinding computer_side_o{
    &side_o,
    Mover::computer_o,
    " RKCOMPAI(O) THINKING!....GMS(",
    find_win_or_block_o,
    mark_under_wins_horizontal_o,
    mark_under_wins_diagonal_o,
    add_column_weights_o,
    score_builtin_learning_o,
    score_window_patterns_o,
    score_learning_file_o,
    threshold_descent_o,
};

void opening_draw(Game& game) {
  const std::span<const std::string_view> cells =
      game.opening_mode == "R" ? std::span<const std::string_view>(RISKY_PLUS_OPENING_CELLS)
                               : std::span<const std::string_view>(MATCH_OPENING_CELLS);
  for (;;) {
    game.random_pick = 0;
    game.random_pick = game.random().random_draw(static_cast<int>(cells.size()));
    const std::string_view name = cells[static_cast<std::size_t>(game.random_pick - 1)];
    const int index = *cell_index_of(name);
    if (game.board_cells[index] == " " && game.playable_marks[index] == " ") {
      game.chosen_move = std::string(name);
      return;
    }
  }
}

// Win or block first when the evaluation is on; otherwise, or when neither is
// found, the evaluators and the learning lookup that are on and the choice.
static void choose_by_evaluation(Game& game, const ComputerSideBinding& b) {
  const Side& side = *b.side;
  if (game.*side.use_ai == "Y") {
    b.find_win_or_block(game);
    if (game.*side.win_found == 1 || game.*side.block_found == 1) {
      return;
    }
    b.mark_under_wins_horizontal(game);
    b.mark_under_wins_diagonal(game);
    b.add_column_weights(game);
    b.score_builtin_learning(game);
    b.score_window_patterns(game);
  }
  if (game.*side.use_learning == "Y") {
    b.score_learning_file(game);
  }
  b.threshold_descent(game);
}

TurnResult computer_turn(Game& game, const ComputerSideBinding& b) {
  const Side& side = *b.side;
  if (begin_turn(game, b.mover)) {
    return std::nullopt;
  }
  game.*side.select_threshold = 0;
  print_last_move_text(game);
  game.chosen_move = "";
  game.move_side = std::string(side.name);
  print_thinking_line(game, b.thinking_head);
  play_speed_delay(game);
  if (game.move_count <= OPENING_MOVE_LIMIT) {
    opening_draw(game);
  } else {
    choose_by_evaluation(game, b);
  }
  for (;;) {
    if (game.chosen_move != "") {
      apply_move(game);
    }
    if (const auto next = hand_over_turn(game, b.mover)) {
      return next;
    }
    // No move was made: new passes of the choice from the scores and the
    // threshold as they stand.
    threshold_descent_resume(game, side);
  }
}

}  // namespace rowstack
