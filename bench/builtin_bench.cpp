// One call of computer X's built-in learning scorer on a board that the table
// names (the board before the last move of the first recorded game) and on
// one that it does not name.

#include <benchmark/benchmark.h>

#include "builtin/builtin_learning.h"
#include "board/new_game.h"

namespace {

using namespace rowstack;

void run(benchmark::State& bench, const char* board) {
  GameState s;
  reset_game_state(s);
  s.board_string = board;
  score_builtin_learning_x(s);  // the first call, outside the timing
  for (auto _ : bench) {
    score_builtin_learning_x(s);
    benchmark::DoNotOptimize(s.move_score_x);
  }
}

void BM_ScoreBuiltinLearningX_BoardWithEntries(benchmark::State& bench) {
  run(bench, "XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ");
}
void BM_ScoreBuiltinLearningX_BoardWithoutEntries(benchmark::State& bench) {
  run(bench, "X     X                                   ");
}

BENCHMARK(BM_ScoreBuiltinLearningX_BoardWithEntries);
BENCHMARK(BM_ScoreBuiltinLearningX_BoardWithoutEntries);

}  // namespace
