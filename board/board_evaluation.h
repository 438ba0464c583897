#pragma once
// What the evaluators find on one board for each side, kept so that each
// board is analysed once: the per-move log works it out after every move, and
// the turn of the side to move on that board adds it to its own scores.

#include <optional>

#include "board/game_state.h"
#include "board/types.h"

namespace rowstack {

// The board that an evaluation was made on: the cells, which the column
// weights and the line windows follow, and the board string, which the
// tables are looked up by.
struct EvaluatedBoard {
  Board cells;
  Board string;
  bool operator==(const EvaluatedBoard&) const = default;
};
inline EvaluatedBoard evaluated_board(const GameState& s) { return {s.board_cells, s.board_string}; }

struct BoardEvaluation {
  std::optional<EvaluatedBoard> board;  // the board of the weights and patterns
  // By side: the column weights with the built-in table, and the window
  // patterns before the penalties' vetoes.
  PerSide<MoveScoreTable> weights{};
  PerSide<MoveScoreTable> patterns{};
};

}  // namespace rowstack
