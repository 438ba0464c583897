// The learned-score lookup over a learning file of a million records as the
// game writes them, next to a grep of one board over the same file. The
// lookup runs on every computer move and twice in every per-move log.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "learning/learning_count.h"
#include "learning/learning_lookup.h"
#include "learning/learning_record.h"
#include "learning/learning_runs.h"
#include "tests/support/random_games.h"
#include "tests/support/state_text.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

constexpr std::int64_t kRecords = 1000000;

// The runs that a saved win appends to X's file: winner run, then loser run.
void append_win(const GameState& s, std::ofstream& out, std::int64_t& written) {
  for (const auto& [n, sign] : {std::pair{s.move_count, 1}, std::pair{s.move_count - 1, -1}}) {
    for_each_run_record(s, n, RunView::as_played, sign, [&](const Board& b, Cell c, std::int64_t w) {
      out << learning_record_line(board_text(b).view(), cell_name(c), w, 1);
      ++written;
    });
  }
}

// One learning file of a million game-written records, shared by the runs,
// and boards of its games to look up.
struct Fixture {
  testing::TestGame test;
  std::vector<Board> boards;
  Board grep_board;

  Fixture() {
    std::mt19937 rng(2024);
    std::ofstream out(test.folder.path() / std::string(kLearningFileX), std::ios::binary);
    std::int64_t written = 0;
    while (written < kRecords) {
      play_random_game(test.game, rng, 7 + static_cast<int>(rng() % 35));
      append_win(test.game, out, written);
      if (boards.size() < 4096) boards.push_back(test.game.board_history[4]);
    }
    grep_board = boards[17];
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_GrepCountOneBoard(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string command = "grep -c -F '\"" + testing::text(f.grep_board) + "\"' '" +
                              (f.test.folder.path() / std::string(kLearningFileX)).string() + "'";
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[64] = {};
    benchmark::DoNotOptimize(fgets(buffer, sizeof buffer, pipe.get()));
  }
}
BENCHMARK(BM_GrepCountOneBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// A game that has not read the file yet: the search for its one board.
void BM_FirstLookup(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    Game game(f.test.platform);
    game.board_string = f.grep_board;
    score_learning_file_x(game);
    benchmark::DoNotOptimize(game.move_score[side_x]);
  }
}
BENCHMARK(BM_FirstLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same board again on the unchanged file.
void BM_RepeatedLookupSameBoard(benchmark::State& state) {
  Fixture& f = fixture();
  Game game(f.test.platform);
  game.board_string = f.grep_board;
  score_learning_file_x(game);
  for (auto _ : state) {
    score_learning_file_x(game);
    benchmark::DoNotOptimize(game.move_score[side_x]);
  }
}
BENCHMARK(BM_RepeatedLookupSameBoard)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first lookup of another board by a game that has looked up one: the
// whole file is indexed (a fresh game each time).
void BM_LookupOfAnotherBoard(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    Game game(f.test.platform);
    game.board_string = f.grep_board;
    score_learning_file_x(game);
    game.board_string = f.boards[3];
    state.ResumeTiming();
    score_learning_file_x(game);
    benchmark::DoNotOptimize(game.move_score[side_x]);
  }
}
BENCHMARK(BM_LookupOfAnotherBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lookups of another board of the file each time, once the whole file is
// indexed.
void BM_RepeatedLookupOtherBoards(benchmark::State& state) {
  Fixture& f = fixture();
  Game game(f.test.platform);
  game.board_string = f.grep_board;
  score_learning_file_x(game);
  std::size_t i = 0;
  for (auto _ : state) {
    game.board_string = f.boards[i++ % f.boards.size()];
    score_learning_file_x(game);
    benchmark::DoNotOptimize(game.move_score[side_x]);
  }
}
BENCHMARK(BM_RepeatedLookupOtherBoards)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The lookup right after the game saved a win into the file (winner and
// loser run through the writers); the file only grows. Argument 0: the game
// has looked up only this board (the one-board answer is read on); 1: the
// whole file is indexed.
void BM_LookupAfterTheGamesAppend(benchmark::State& state) {
  Fixture& f = fixture();
  Game game(f.test.platform);
  if (state.range(0) != 0) {
    game.board_string = f.boards[3];
    score_learning_file_x(game);
  }
  game.board_string = f.grep_board;
  score_learning_file_x(game);
  std::mt19937 rng(99);
  for (auto _ : state) {
    state.PauseTiming();
    play_random_game(game, rng, 7 + static_cast<int>(rng() % 35));
    append_winner_run_xwin_file_x(game);
    game.move_count -= 1;
    append_loser_run_xwin_file_x(game);
    game.board_string = f.grep_board;
    state.ResumeTiming();
    score_learning_file_x(game);
    benchmark::DoNotOptimize(game.move_score[side_x]);
  }
}
BENCHMARK(BM_LookupAfterTheGamesAppend)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

void BM_CountUnchanged(benchmark::State& state) {
  Fixture& f = fixture();
  Game game(f.test.platform);
  count_learning_file_x(game);
  for (auto _ : state) {
    count_learning_file_x(game);
    benchmark::DoNotOptimize(game.learn_total);
  }
}
BENCHMARK(BM_CountUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace rowstack
