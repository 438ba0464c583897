#include "builtin/builtin_table.h"

#include <array>
#include <map>
#include <unordered_map>

#include "board/board_geometry.h"

namespace rowstack {

namespace {

// The entries of one run: the moves last, last - 2, ... down to move 2 or 1,
// each with its boards (the position the mover faced first), weights counting
// down from 3m - 2 to 1. `boards[j]` is the board after j moves.
void append_run(const RecordedGame& game, const std::vector<std::string>& boards, int last,
                EntryOperator op, std::vector<BuiltInLearningEntry>& out) {
  if (last < 1 || last > kCells - 1) {
    return;
  }
  int weight = 3 * ((last + 1) / 2) - 2;
  for (int k = last; k >= 1; k -= 2) {
    const int cell = *cell_index_of(game[k - 1]);
    std::vector<std::string> move_boards;
    if (k == 1) {
      move_boards = {boards[0]};
    } else if (k == 2) {
      move_boards = {boards[1]};
    } else if (k % 2 == 1) {
      move_boards = {boards[k - 1], colour_swap(boards[k - 1]), colour_swap(boards[k - 2])};
    } else {
      move_boards = {boards[k - 1], boards[k - 2], colour_swap(boards[k - 2])};
    }
    for (std::string& board : move_boards) {
      out.push_back({std::move(board), cell, op, weight--});
    }
  }
}

std::vector<BuiltInLearningEntry> expand_all(bool swapped) {
  std::vector<BuiltInLearningEntry> table;
  for (const RecordedGame& game : recorded_games()) {
    for (BuiltInLearningEntry& entry : expand_recorded_game(game)) {
      if (swapped) {
        entry.pattern = colour_swap(entry.pattern);
      }
      table.push_back(std::move(entry));
    }
  }
  return table;
}

// One table indexed by board: the net per-cell changes of every board, stored
// together, and a map from the board to its stretch of them.
class BoardIndex {
 public:
  explicit BoardIndex(const std::vector<BuiltInLearningEntry>& table) {
    std::unordered_map<std::string_view, std::map<int, std::int32_t>> sums;
    for (const BuiltInLearningEntry& entry : table) {
      sums[entry.pattern][entry.cell] += static_cast<std::int32_t>(entry.signed_weight());
    }
    index_.reserve(sums.size());
    for (const auto& [board, cells] : sums) {
      const auto begin = static_cast<std::uint32_t>(changes_.size());
      for (const auto& [cell, change] : cells) {
        changes_.push_back({static_cast<std::int8_t>(cell), change});
      }
      index_.emplace(board, Stretch{begin, static_cast<std::uint32_t>(changes_.size())});
    }
  }

  std::span<const CellChange> find(std::string_view board) const {
    const auto it = index_.find(board);
    if (it == index_.end()) {
      return {};
    }
    return std::span<const CellChange>(changes_).subspan(it->second.begin,
                                                         it->second.end - it->second.begin);
  }

 private:
  struct Stretch {
    std::uint32_t begin;
    std::uint32_t end;
  };
  std::vector<CellChange> changes_;
  // Keys view the patterns of the table, which lives as long as the program.
  std::unordered_map<std::string_view, Stretch> index_;
};

}  // namespace

std::vector<BuiltInLearningEntry> expand_recorded_game(const RecordedGame& game) {
  const int n = static_cast<int>(game.size());
  // boards[j]: the board after j moves, the winner (mover of move n) as "X".
  std::vector<std::string> boards{std::string(kCells, ' ')};
  for (int k = 1; k <= n; ++k) {
    std::string next = boards.back();
    next[*cell_index_of(game[k - 1])] = (k % 2 == n % 2) ? 'X' : 'O';
    boards.push_back(std::move(next));
  }
  std::vector<BuiltInLearningEntry> entries;
  append_run(game, boards, n, EntryOperator::add, entries);
  append_run(game, boards, n - 1, EntryOperator::subtract, entries);
  return entries;
}

const std::vector<BuiltInLearningEntry>& builtin_learning_table_x() {
  static const std::vector<BuiltInLearningEntry> table = expand_all(false);
  return table;
}

const std::vector<BuiltInLearningEntry>& builtin_learning_table_o() {
  static const std::vector<BuiltInLearningEntry> table = expand_all(true);
  return table;
}

std::span<const CellChange> builtin_changes(std::string_view board, bool for_o) {
  if (for_o) {
    static const BoardIndex index_o(builtin_learning_table_o());
    return index_o.find(board);
  }
  static const BoardIndex index_x(builtin_learning_table_x());
  return index_x.find(board);
}

}  // namespace rowstack
