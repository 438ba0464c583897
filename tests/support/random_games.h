#pragma once
// A random game of the learning tests and benchmarks, stored in the histories
// as the move routine stores them, for the runs that a saved win writes; and a
// learning file of such games, as the game writes it, with boards of its
// games to look up.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/board_geometry.h"
#include "board/game_state.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"
#include "learning/learning_runs.h"

namespace rowstack {

// Plays a random game of `length` moves into the histories.
inline void play_random_game(GameState& s, std::mt19937& rng, int length) {
  Board board;
  s.board_history.fill(Board{});
  s.board_history_swapped.fill(Board{});
  s.move_history.fill(kNoCell);
  s.board_history[1] = board;
  Side side = (rng() % 2) ? side_x : side_o;
  for (int k = 1; k <= length; ++k) {
    std::vector<int> open;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 1; r <= kRows; ++r) {
        if (!has_cell(board.filled(), cell_index(c, r))) {
          open.push_back(cell_index(c, r));
          break;
        }
      }
    }
    const int cell = open[rng() % open.size()];
    board.of(side) |= cell_bit(cell);
    s.board_history[k + 1] = board;
    s.board_history_swapped[k] = board.swapped();
    s.move_history[k] = static_cast<Cell>(cell);
    side = opponent(side);
  }
  s.move_count = length;
}

// Writes to `file` the records of random saved wins (winner and loser runs)
// up to `records` records; returns boards of its games to look up.
inline std::vector<Board> write_saved_wins(GameState& s, const std::filesystem::path& file,
                                           std::int64_t records) {
  std::mt19937 rng(2024);
  std::ofstream out(file, std::ios::binary);
  std::vector<Board> boards;
  std::string text;
  for (std::int64_t written = 0; written < records;) {
    play_random_game(s, rng, 7 + static_cast<int>(rng() % 35));
    const std::int64_t n = s.move_count;
    for (const auto& [moves, sign] : {std::pair{n, 1}, std::pair{n - 1, -1}}) {
      for_each_run_record(s, moves, RunView::as_played, sign,
                          [&](const Board& b, Cell c, std::int64_t w) {
                            text += learning_record_line(board_text(b).view(), cell_name(c), w, 1);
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

// Adds up, the plain way (every record read through), what the learning
// file at `path` gives for `board`: what the index must give too.
inline MoveScoreTable plain_lookup(const std::filesystem::path& path, const Board& board) {
  MoveScoreTable scores{};
  const BoardText text = board_text(board);
  read_learning_records(path, 4096, [&](const LearningRecord& r) {
    if (r.board != text.view()) return;
    if (const auto cell = cell_index_of(r.cell)) add_wrapping(scores[static_cast<std::size_t>(*cell)], r.weight);
  });
  return scores;
}

}  // namespace rowstack
