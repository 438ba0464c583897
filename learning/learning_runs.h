#pragma once
// The runs of weighted records that a won game appends to the learning files:
// the winner's moves with positive weights, the loser's with negative ones.
// Each file shows the game from its owner's side: boards as played in the
// winner's file, colour-swapped in the other.

#include <cstdint>
#include <string_view>

#include "board/game.h"

namespace rowstack {

// How a run shows the boards: as played, or with "X" and "O" exchanged.
enum class RunView { as_played, swapped };

// The first weight of the run of the side that made move n (3 x ceil(n/2) - 2),
// or 0 when n is outside 1..41 and the run is empty.
constexpr std::int64_t run_start_weight(std::int64_t n) {
  return n >= 1 && n <= 41 ? 3 * ((n + 1) / 2) - 2 : 0;
}

// The board that a run writes for position j (the board after j moves) in
// one colouring, as the move routine stored it.
inline const Board& run_board(const GameState& s, std::int64_t j, bool swapped) {
  return swapped && j > 0 ? s.board_history_swapped[static_cast<int>(j)]
                          : s.board_history[static_cast<int>(j) + 1];
}

// Calls take(board, cell, weight) for every record of the run for move
// count n (moves n, n-2, ... of the side that made move n, newest first), in
// the given view, with weights stepping from sign x start toward zero.
template <typename Take>
void for_each_run_record(const GameState& s, std::int64_t n, RunView view, int sign, Take&& take) {
  const std::int64_t start = run_start_weight(n);
  if (start == 0) return;
  const bool flip = view == RunView::swapped;
  std::int64_t weight = sign * start;
  const auto record = [&](std::int64_t k, std::int64_t j, bool swapped) {
    take(run_board(s, j, swapped != flip), s.move_history[static_cast<int>(k)], weight);
    weight -= sign;
  };
  for (std::int64_t k = n; k >= 1; k -= 2) {
    if (k <= 2) {
      record(k, k - 1, false);
    } else if (k % 2 == 1) {
      record(k, k - 1, false);
      record(k, k - 1, true);
      record(k, k - 2, true);
    } else {
      record(k, k - 1, false);
      record(k, k - 2, false);
      record(k, k - 2, true);
    }
  }
}

// Appends the run for move_count to the learning file of `file_owner`:
// moves of the side that made move move_count, sign +1 (winner) or -1
// (loser). The file is opened (created when missing) and closed even when
// the run is empty; a file that cannot be written loses the run and nothing
// else.
void append_learning_run(Game& game, Side file_owner, RunView view, int sign);

// Looks for the records that went out to the learning files without their
// lock and are not yet found there (see append_learning_records): found,
// written again or told as not saved. The end of a series and of the program
// call it, so that every record is saved or told by then.
void confirm_learning_runs(Game& game);

// The runs of a won game for move_count, to the file of X and then to the
// file of O: each file takes the boards as played when its owner won,
// colour-swapped when its owner lost; sign +1 for the winner's moves, -1 for
// the loser's.
inline void append_won_game_runs(Game& game, Side winner, int sign) {
  for (Side owner : kBothSides) {
    append_learning_run(game, owner, owner == winner ? RunView::as_played : RunView::swapped, sign);
  }
}

// The same, one file and one sign at a time.
inline void append_winner_run_xwin_file_x(Game& g) { append_learning_run(g, side_x, RunView::as_played, +1); }
inline void append_winner_run_xwin_file_o(Game& g) { append_learning_run(g, side_o, RunView::swapped, +1); }
inline void append_winner_run_owin_file_x(Game& g) { append_learning_run(g, side_x, RunView::swapped, +1); }
inline void append_winner_run_owin_file_o(Game& g) { append_learning_run(g, side_o, RunView::as_played, +1); }

inline void append_loser_run_xwin_file_x(Game& g) { append_learning_run(g, side_x, RunView::as_played, -1); }
inline void append_loser_run_xwin_file_o(Game& g) { append_learning_run(g, side_o, RunView::swapped, -1); }
inline void append_loser_run_owin_file_x(Game& g) { append_learning_run(g, side_x, RunView::swapped, -1); }
inline void append_loser_run_owin_file_o(Game& g) { append_learning_run(g, side_o, RunView::as_played, -1); }

}  // namespace rowstack
