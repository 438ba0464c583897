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

Mover computer_mover(Side side) { return side == side_x ? Mover::computer_x : Mover::computer_o; }

std::string_view thinking_head(Side side) {
  return side == side_x ? " RKCOMPAI(X) THINKING!....GMS(" : " RKCOMPAI(O) THINKING!....GMS(";
}

// Win or block first when the evaluation is on; otherwise, or when neither is
// found, the evaluators and the learning lookup that are on and the choice.
void choose_by_evaluation(Game& game, Side side) {
  if (game.use_ai[side] == "Y") {
    find_win_or_block(game, side);
    if (game.win_found[side] == 1 || game.block_found[side] == 1) {
      return;
    }
    mark_under_wins_horizontal(game, side);
    mark_under_wins_diagonal(game, side);
    // The log has evaluated this board after the last move.
    const BoardEvaluation& evaluation = evaluate_board(game);
    MoveScoreTable& scores = game.move_score[side];
    for (int cell = 0; cell < kCells; ++cell) scores[cell] += evaluation.weights[side][cell];
    add_unvetoed_points(scores, evaluation.patterns[side], game.veto_mark[side]);
  }
  if (game.use_learning[side] == "Y") {
    score_learning_file(game, side);
  }
  threshold_descent(game, side);
}

}  // namespace

void opening_draw(Game& game) {
  const std::span<const Cell> cells = game.opening_mode == "R" ? std::span<const Cell>(RISKY_PLUS_OPENING_CELLS)
                                                                : std::span<const Cell>(MATCH_OPENING_CELLS);
  for (;;) {
    game.random_pick = 0;
    game.random_pick = game.random().random_draw(static_cast<int>(cells.size()));
    const Cell cell = cells[static_cast<std::size_t>(game.random_pick - 1)];
    if (playable(game, cell)) {
      game.chosen_move = cell;
      return;
    }
  }
}

TurnResult computer_turn(Game& game, Side side) {
  const Mover mover = computer_mover(side);
  if (begin_turn(game, mover)) {
    return std::nullopt;
  }
  game.select_threshold[side] = 0;
  print_last_move_text(game);
  game.chosen_move = kNoCell;
  game.move_side = mark_of(side);
  print_thinking_line(game, thinking_head(side));
  play_speed_delay(game);
  if (game.move_count <= OPENING_MOVE_LIMIT) {
    opening_draw(game);
  } else {
    choose_by_evaluation(game, side);
  }
  for (;;) {
    if (game.chosen_move != kNoCell) {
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
