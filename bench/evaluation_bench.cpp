// One full evaluation of a computer side on a mid-game board: the win/block
// search that finds nothing, the horizontal and diagonal penalties, the column
// weights and both sides' window patterns, after the per-turn clearing; and
// the line-window build that the move routine makes after each move.

#include <benchmark/benchmark.h>

#include "board/line_windows.h"
#include "board/new_game.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"
#include "penalties/winning_cell_penalties.h"
#include "tactics/win_or_block.h"
#include "tests/support/evaluator_boards.h"

namespace rowstack {
namespace {

// Sixteen moves (X A1, O B1, X D1, O B2, ...), no playable four for either
// side, and two threes whose winning cells the penalties find above empty cells.
GameState mid_game_board() {
  return testing::board_with("A1 D1 E1 C2 C3 A2 E3 B3", "B1 B2 C1 G1 G2 E2 F1 E4");
}

void evaluate(GameState& s, Side side) {
  clear_move_scores(s, side);
  find_win_or_block(s, side);
  mark_under_wins_horizontal(s, side);
  mark_under_wins_diagonal(s, side);
  add_column_weights(s, side, s.move_score[side]);
  PerSide<MoveScoreTable> points{};
  add_window_pattern_points(s, points);
  add_unvetoed_points(s.move_score[side], points[side], s.veto_mark[side]);
}

void BM_FullEvaluation(benchmark::State& state, Side side) {
  GameState s = mid_game_board();
  find_win_or_block(s, side);
  if (s.chosen_move != kNoCell) state.SkipWithError("the board holds a win or a block");
  for (auto _ : state) {
    evaluate(s, side);
    benchmark::DoNotOptimize(s.move_score[side]);
  }
}

void BM_WinOrBlock(benchmark::State& state) {
  GameState s = mid_game_board();
  for (auto _ : state) {
    find_win_or_block(s, side_x);
    benchmark::DoNotOptimize(s.chosen_move);
  }
}

void BM_WindowPatterns(benchmark::State& state) {
  GameState s = mid_game_board();
  for (auto _ : state) {
    PerSide<MoveScoreTable> points{};
    add_window_pattern_points(s, points);
    benchmark::DoNotOptimize(points);
  }
}

void BM_LineWindows(benchmark::State& state) {
  GameState s = mid_game_board();
  for (auto _ : state) {
    build_line_windows(s);
    benchmark::DoNotOptimize(s.line_windows);
  }
}

void BM_Penalties(benchmark::State& state) {
  GameState s = mid_game_board();
  for (auto _ : state) {
    mark_under_wins_horizontal(s, side_x);
    mark_under_wins_diagonal(s, side_x);
    benchmark::DoNotOptimize(s.move_score[side_x]);
  }
}

BENCHMARK_CAPTURE(BM_FullEvaluation, side_x, side_x);
BENCHMARK_CAPTURE(BM_FullEvaluation, side_o, side_o);
BENCHMARK(BM_WinOrBlock);
BENCHMARK(BM_WindowPatterns);
BENCHMARK(BM_LineWindows);
BENCHMARK(BM_Penalties);

}  // namespace
}  // namespace rowstack
