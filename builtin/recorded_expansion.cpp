#include "builtin/recorded_expansion.h"

#include "board/board_geometry.h"

namespace rowstack {

namespace {

// The entries of one run: the moves last, last - 2, ... down to move 2 or 1,
// each with its boards (the position the mover faced first), weights counting
// down from 3m - 2 to 1. `boards[j]` is the board after j moves.
void append_run(const RecordedGame& game, const std::vector<std::string>& boards, int last, EntryOperator op,
                std::vector<BuiltInLearningEntry>& out) {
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

}  // namespace rowstack
