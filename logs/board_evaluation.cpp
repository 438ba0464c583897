#include "logs/board_evaluation.h"

#include "board/side.h"
#include "builtin/builtin_learning.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"

namespace rowstack {

const BoardEvaluation& evaluate_board(Game& game) {
  BoardEvaluation& e = game.evaluation;
  const std::optional<EvaluatedBoard> board = evaluated_board(game);
  if (board && e.board == board) return e;
  e.board = board;
  for (const Side* side : {&side_x, &side_o}) {
    MoveScoreTable& weights = e.weights[side->index];
    weights.fill(0);
    add_column_weights(game, *side, weights);
    score_builtin_learning(game, *side, weights);
    e.patterns[side->index].fill(0);
  }
  add_window_pattern_points(game, e.patterns[side_x.index], e.patterns[side_o.index]);
  return e;
}

}  // namespace rowstack
