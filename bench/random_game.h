#pragma once
// A random game of the learning benchmarks, stored in the histories as the
// move routine stores them, for the runs that a saved win writes.

#include <random>
#include <vector>

#include "board/board_geometry.h"
#include "board/game_state.h"

namespace rowstack {

// Plays a random game of `length` moves into the histories.
inline void play_random_game(GameState& s, std::mt19937& rng, int length) {
  const Text empty(42, ' ');
  Text board = empty;
  s.board_history.fill("");
  s.board_history_swapped.fill("");
  s.move_history.fill("");
  s.board_history[1] = empty;
  char side = (rng() % 2) ? 'X' : 'O';
  for (int k = 1; k <= length; ++k) {
    std::vector<int> open;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 1; r <= kRows; ++r) {
        if (board[static_cast<std::size_t>(cell_index(c, r))] == ' ') {
          open.push_back(cell_index(c, r));
          break;
        }
      }
    }
    const int cell = open[rng() % open.size()];
    board[static_cast<std::size_t>(cell)] = side;
    s.board_history[k + 1] = board;
    s.board_history_swapped[k] = colour_swap(board);
    s.move_history[k] = cell_name(cell);
    side = side == 'X' ? 'O' : 'X';
  }
  s.move_count = length;
}

}  // namespace rowstack
