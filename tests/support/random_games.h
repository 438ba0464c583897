#pragma once
// A random game of the learning tests and benchmarks, stored in the histories
// as the move routine stores them, for the runs that a saved win writes; and a
// learning file of such games, as the game writes it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/board_geometry.h"
#include "board/game_state.h"
#include "learning/learning_record.h"
#include "learning/learning_runs.h"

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

// Writes to `file` the records of random saved wins (winner and loser runs)
// up to `records` records; returns boards of its games to look up.
inline std::vector<Text> write_saved_wins(GameState& s, const std::filesystem::path& file,
                                          std::int64_t records) {
  std::mt19937 rng(2024);
  std::ofstream out(file, std::ios::binary);
  std::vector<Text> boards;
  std::string text;
  for (std::int64_t written = 0; written < records;) {
    play_random_game(s, rng, 7 + static_cast<int>(rng() % 35));
    const std::int64_t n = s.move_count;
    for (const auto& [moves, sign] : {std::pair{n, 1}, std::pair{n - 1, -1}}) {
      for_each_run_record(s, moves, RunView::as_played, sign,
                          [&](const Text& b, const Text& c, std::int64_t w) {
                            text += learning_record_line(b, c, w, 1);
                            ++written;
                          });
    }
    if (boards.size() < 4096) boards.push_back(s.board_history[1 + rng() % n]);
    if (text.size() > (1u << 20)) {
      out << text;
      text.clear();
    }
  }
  out << text;
  return boards;
}

}  // namespace rowstack
