/*
 * Fills both sides' column, built-in and pattern tables for the current board, and returns the
 * stored result while the board stays equal to the one last evaluated.
 */
#include "logs/board_evaluation.h"

#include "builtin/builtin_learning.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"

namespace rowstack {

const BoardEvaluation& evaluate_board(Game& game) {
  BoardEvaluation& e = game.evaluation;
  const EvaluatedBoard board = evaluated_board(game);
  if (e.board == board) return e;
  e.board = board;
  for (Side side : kBothSides) {
    MoveScoreTable& weights = e.weights[side];
    weights.fill(0);
    add_column_weights(game, side, weights);
    score_builtin_learning(game, side, weights);
    e.patterns[side].fill(0);
  }
  // Runs after the loop because it takes both sides' pattern tables at once.
  add_window_pattern_points(game, e.patterns);
  return e;
}

}  // namespace rowstack
