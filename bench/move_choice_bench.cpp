// The computer's move choice on the scores that play produces and on the
// extreme scores a learning file can hold.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "board/game.h"
#include "board/new_game.h"
#include "game/move_choice.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

using namespace rowstack;

// Gives an empty key and returns from pauses at once, so neither input nor waiting enters the
// timings.
class BenchBackend : public platform::Backend {
 public:
  std::string next_key(std::chrono::milliseconds) override { return ""; }
  void discard_waiting_keys() override {}
  bool close_requested() const override { return false; }
  void pause(std::chrono::duration<double>) override {}
  // Moves on 1 ms per call and wraps to 0 after 86399999, so two readings in a row differ.
  std::int64_t milliseconds_since_midnight() override { return ++now_ % 86400000; }

 private:
  std::int64_t now_ = 0;
};

// Puts `occupied` on A1, which X already fills, and `candidates` on the other 41 cells, so the top
// score belongs to a cell that cannot be played.
void run_choice(benchmark::State& state, std::int64_t occupied, std::int64_t candidates) {
  BenchBackend backend;
  platform::Platform platform(backend, "bench-no-files");
  Game game(platform);
  reset_game_state(game);
  set_up_board(game);
  game.board_cells.x = cell_bit(cell_named("A1"));
  game.playable_marks |= cell_bit(cell_named("A2"));
  for (auto _ : state) {
    // Set anew on every pass so that each choice starts from the same state; the fill is therefore
    // part of the measured time.
    game.move_score[side_x].fill(candidates);
    game.move_score[side_x][0] = occupied;
    game.select_threshold[side_x] = 0;
    game.chosen_move = kNoCell;
    threshold_descent(game, side_x);
    benchmark::DoNotOptimize(game.chosen_move);
  }
}

void BM_ChoiceTypicalScores(benchmark::State& state) { run_choice(state, 200, 20); }
void BM_ChoiceMillionEmptyPasses(benchmark::State& state) { run_choice(state, 0, -1000000); }
// The gap between the two scores is 2^64 - 1, more than a signed 64-bit difference can hold.
void BM_ChoiceExtremeScores(benchmark::State& state) {
  run_choice(state, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min());
}

BENCHMARK(BM_ChoiceTypicalScores);
BENCHMARK(BM_ChoiceMillionEmptyPasses);
BENCHMARK(BM_ChoiceExtremeScores);

}  // namespace
