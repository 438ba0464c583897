#include "game/computer_turn.h"

#include <span>

#include "board/move_steps.h"
#include "game/move_choice.h"
#include "game/move_routine.h"
#include "game/play_speed.h"
#include "learning/learning_lookup.h"
#include "logs/board_evaluation.h"
#include "patterns/window_patterns.h"
#include "penalties/winning_cell_penalties.h"
#include "tactics/win_or_block.h"

namespace rowstack {

namespace {

Mover computer_mover(const Side& side) { return side.letter == 'X' ? Mover::computer_x : Mover::computer_o; }

std::string_view thinking_head(const Side& side) {
  return side.letter == 'X' ? " RKCOMPAI(X) THINKING!....GMS(" : " RKCOMPAI(O) THINKING!....GMS(";
}

// Win or block first when the evaluation is on; otherwise, or when neither is
// found, the evaluators and the learning lookup that are on and the choice.
void choose_by_evaluation(Game& game, const Side& side) {
  if (game.*side.use_ai == "Y") {
    find_win_or_block(game, side);
    if (game.*side.win_found == 1 || game.*side.block_found == 1) {
      return;
    }
    mark_under_wins_horizontal(game, side);
    mark_under_wins_diagonal(game, side);
    // The log has evaluated this board after the last move.
    const BoardEvaluation& evaluation = evaluate_board(game);
    MoveScoreTable& scores = game.*side.move_score;
    for (int cell = 0; cell < kCells; ++cell) scores[cell] += evaluation.weights[side.index][cell];
    add_unvetoed_points(scores, evaluation.patterns[side.index], game.*side.veto_mark);
  }
  if (game.*side.use_learning == "Y") {
    score_learning_file(game, side);
  }
  threshold_descent(game, side);
}

}  // namespace

void opening_draw(Game& game) {
  const std::span<const std::string_view> cells =
      game.opening_mode == "R" ? std::span<const std::string_view>(RISKY_PLUS_OPENING_CELLS)
                               : std::span<const std::string_view>(MATCH_OPENING_CELLS);
  for (;;) {
    game.random_pick = 0;
    game.random_pick = game.random().random_draw(static_cast<int>(cells.size()));
    const std::string_view name = cells[static_cast<std::size_t>(game.random_pick - 1)];
    const int index = *cell_index_of(name);
    if (playable(game, index)) {
      game.chosen_move = std::string(name);
      return;
    }
  }
}

TurnResult computer_turn(Game& game, const Side& side) {
  const Mover mover = computer_mover(side);
  if (begin_turn(game, mover)) {
    return std::nullopt;
  }
  game.*side.select_threshold = 0;
  print_last_move_text(game);
  game.chosen_move = "";
  game.move_side = std::string(side.name);
  print_thinking_line(game, thinking_head(side));
  play_speed_delay(game);
  if (game.move_count <= OPENING_MOVE_LIMIT) {
    opening_draw(game);
  } else {
    choose_by_evaluation(game, side);
  }
  for (;;) {
    if (game.chosen_move != "") {
      apply_move(game);
    }
    if (const auto next = hand_over_turn(game, mover)) {
      return next;
    }
    // No move was made: new passes of the choice from the scores and the
    // threshold as they stand.
    threshold_descent_resume(game, side);
  }
}

}  // namespace rowstack
