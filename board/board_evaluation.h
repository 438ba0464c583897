#pragma once
// What the evaluators find on one board for each side, kept so that each
// board is analysed once: the per-move log works it out after every move, and
// the turn of the side to move on that board adds it to its own scores.

#include <array>
#include <cstdint>
#include <optional>

#include "board/game_state.h"
#include "board/packed_board.h"

namespace rowstack {

// The board that an evaluation was made on: the cells, which the column
// weights and the line windows follow, and the board string, which the
// tables are looked up by.
struct EvaluatedBoard {
  PackedBoard cells;
  PackedBoard string;
  bool operator==(const EvaluatedBoard&) const = default;
};

// The board's identity; nothing for a board whose marks are not all one of
// " ", "X" and "O", which is evaluated afresh every time.
inline std::optional<EvaluatedBoard> evaluated_board(const GameState& s) {
  const std::array<char, kCells> marks = board_marks(s);
  const auto cells = pack_board(std::string_view(marks.data(), marks.size()));
  const auto string = pack_board(s.board_string);
  if (!cells || !string) return std::nullopt;
  return EvaluatedBoard{*cells, *string};
}

// A side's learned weights on a board, with what they were read from: a
// lookup that finds the same index, unchanged, for the same board uses them
// again.
struct LearnedWeights {
  MoveScoreTable sums{};
  const void* index = nullptr;
  std::uint64_t index_state = 0;
  PackedBoard board{};
};

struct BoardEvaluation {
  std::optional<EvaluatedBoard> board;  // the board of the weights and patterns
  // By side (X first): the column weights with the built-in table, and the
  // window patterns before the penalties' vetoes.
  std::array<MoveScoreTable, 2> weights{};
  std::array<MoveScoreTable, 2> patterns{};
  std::array<LearnedWeights, 2> learned{};
};

}  // namespace rowstack
