// One call of computer X's built-in learning scorer on a board that the table
// names (the board before the last move of the first recorded game) and on
// one that it does not name; and calls on every board the table names in
// turn, as play meets them, with no board found in the cache from the call
// before.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "board/new_game.h"
#include "builtin/builtin_learning.h"
#include "builtin/builtin_table.h"
#include "tests/support/state_text.h"

namespace {

using namespace rowstack;

void run(benchmark::State& bench, const char* board) {
  GameState s;
  reset_game_state(s);
  s.board_string = testing::board_of(board);
  score_builtin_learning(s, side_x, s.move_score[side_x]);  // the first call, outside the timing
  for (auto _ : bench) {
    score_builtin_learning(s, side_x, s.move_score[side_x]);
    benchmark::DoNotOptimize(s.move_score[side_x]);
  }
}

void BM_ScoreBuiltinLearningX_BoardWithEntries(benchmark::State& bench) {
  run(bench, "XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ");
}
void BM_ScoreBuiltinLearningX_BoardWithoutEntries(benchmark::State& bench) {
  run(bench, "X     X                                   ");
}

void BM_ScoreBuiltinLearningX_EveryBoardInTurn(benchmark::State& bench) {
  std::unordered_set<std::string> seen;
  std::vector<Board> boards;
  for (const BuiltInLearningEntry& entry : builtin_learning_table_x()) {
    if (seen.insert(entry.pattern).second) boards.push_back(testing::board_of(entry.pattern));
  }
  GameState s;
  reset_game_state(s);
  std::size_t next = 0;
  for (auto _ : bench) {
    s.board_string = boards[next];
    next = next + 1 == boards.size() ? 0 : next + 1;
    score_builtin_learning(s, side_x, s.move_score[side_x]);
    benchmark::DoNotOptimize(s.move_score[side_x]);
  }
}

BENCHMARK(BM_ScoreBuiltinLearningX_BoardWithEntries);
BENCHMARK(BM_ScoreBuiltinLearningX_EveryBoardInTurn);
BENCHMARK(BM_ScoreBuiltinLearningX_BoardWithoutEntries);

}  // namespace
