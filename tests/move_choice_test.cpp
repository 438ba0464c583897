#include "game/move_choice.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "board/new_game.h"
#include "game/move_routine.h"
#include "support/state_text.h"
#include "support/test_platform.h"

namespace rowstack {
namespace {

using testing::cell;
using testing::FakeBackend;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The clock moves on by `clock_step` milliseconds at every reading, so that
// two walks agree only when they read it equally often and in the same order.
struct ChoiceGame {
  ChoiceGame(std::int64_t clock_start, std::int64_t clock_step, std::uint32_t random_state)
      : backend({}, clock_start, clock_step) {
    reset_game_state(game);
    set_up_board(game);
    game.random().set_random_state(random_state);
  }
  testing::FakeBackend backend;
  platform::Platform platform{backend, "no-files-are-used-here"};
  Game game{platform};
};

// The walk exactly as the rule reads: one threshold step per pass, every
// pass scanning the columns and drawing its orders, all draws re-seeded from
// one reading of the clock taken as the choice begins.
void reference_walk(Game& g, Side side) {
  const float now = g.random().timer_seconds();
  static const std::vector<std::string> centre = {"CDE", "DEC", "ECD"};
  static const std::vector<std::string> inner = {"BF", "FB"};
  static const std::vector<std::string> edge = {"AG", "GA"};
  std::int64_t& t = g.select_threshold[side];
  const MoveScoreTable& score = g.move_score[side];
  for (int c = 0; c < kCells; ++c) {
    if (score[c] > t) t = score[c];
  }
  t += 1;
  for (;;) {
    for (const auto* orders : {&centre, &inner, &edge}) {
      g.random_pick = g.random().random_draw(static_cast<int>(orders->size() == 3 ? 3 : 2), now);
      for (char column : (*orders)[g.random_pick - 1]) {
        for (char row = '1'; row <= '6'; ++row) {
          const Cell c = cell(std::string{column, row});
          if (score[c] > t && g.board_cells.mark_at(c) == Mark::blank && has_cell(g.playable_marks, c)) {
            g.chosen_move = c;
            return;
          }
        }
      }
    }
    t -= 1;
  }
}

// Plays `moves` random legal moves on a game (wins are of no concern here).
void random_position(GameState& s, std::mt19937& rng, int moves) {
  for (int k = 0; k < moves; ++k) {
    std::vector<int> open;
    for (int c = 0; c < kCells; ++c) {
      if (s.board_cells.mark_at(c) == Mark::blank && has_cell(s.playable_marks, c)) open.push_back(c);
    }
    if (open.size() <= 1) return;
    const int c = open[rng() % open.size()];
    place_mark(s, static_cast<Cell>(c), k % 2 == 0 ? Mark::x : Mark::o);
    open_cells_above(s);
  }
}

TEST(MoveChoice, AgreesWithTheStepByStepWalkDrawForDraw) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::int64_t clock_start = rng() % 86400000;
    const std::int64_t clock_step = trial % 3 == 0 ? 0 : rng() % 120;
    const std::uint32_t state = rng() & 0xFFFFFF;
    // Gaps of a few passes up to several turns of the generator's cycle.
    const int spread = trial % 4 == 0 ? 1 : 1 + static_cast<int>(rng() % (trial % 5 == 0 ? 3000 : 300));
    const int moves = static_cast<int>(rng() % 40);
    const Side side = trial % 2 == 0 ? side_x : side_o;

    ChoiceGame ref(clock_start, clock_step, state);
    ChoiceGame fast(clock_start, clock_step, state);
    std::mt19937 board_rng(trial);
    random_position(ref.game, board_rng, moves);
    board_rng.seed(trial);
    random_position(fast.game, board_rng, moves);
    for (int c = 0; c < kCells; ++c) {
      const std::int64_t score = static_cast<std::int64_t>(rng() % spread) - spread / 2;
      ref.game.move_score[side][c] = score;
      fast.game.move_score[side][c] = score;
    }

    reference_walk(ref.game, side);
    threshold_descent(fast.game, side);
    ASSERT_EQ(cell_name(fast.game.chosen_move), cell_name(ref.game.chosen_move)) << "trial " << trial;
    ASSERT_EQ(fast.game.select_threshold[side], ref.game.select_threshold[side]) << "trial " << trial;
    ASSERT_EQ(fast.game.random_pick, ref.game.random_pick) << "trial " << trial;
    ASSERT_EQ(fast.game.random().random_state(), ref.game.random().random_state()) << "trial " << trial;
  }
}

// The draws a frozen clock and a start state give, replayed on their own.
std::vector<int> replay_draws(std::int64_t clock, std::uint32_t state, const std::vector<int>& sizes,
                              std::uint32_t* end_state = nullptr) {
  FakeBackend backend({}, clock);
  platform::Random random(backend);
  random.set_random_state(state);
  std::vector<int> drawn;
  for (int n : sizes) drawn.push_back(random.random_draw(n));
  if (end_state) *end_state = random.random_state();
  return drawn;
}

std::vector<int> pass_sizes(int empty_passes, int draws_in_last) {
  std::vector<int> sizes;
  for (int k = 0; k < empty_passes; ++k) sizes.insert(sizes.end(), {3, 2, 2});
  const int last[] = {3, 2, 2};
  sizes.insert(sizes.end(), last, last + draws_in_last);
  return sizes;
}

TEST(MoveChoice, TiesGoByTheOrdersDrawnInTheTakingPass) {
  // Scores of row-1 cells by column A..G; the expected cell by the value of
  // the deciding draw (centre, inner or edge draw of the third pass).
  struct Case {
    std::string name;
    std::array<std::int64_t, 7> row_one;
    int deciding_draw;  // 1 centre, 2 inner, 3 edge
    std::vector<std::string> cell_by_value;
  };
  const std::vector<Case> cases = {
      {"all zero", {0, 0, 0, 0, 0, 0, 0}, 1, {"C1", "D1", "E1"}},
      {"D and E tie", {0, 0, 0, 5, 5, 0, 0}, 1, {"D1", "D1", "E1"}},
      {"C and E tie", {0, 0, 5, 0, 5, 0, 0}, 1, {"C1", "E1", "E1"}},
      {"C and D tie", {0, 0, 5, 5, 0, 0, 0}, 1, {"C1", "D1", "C1"}},
      {"C and G tie", {5, 0, 5, 0, 0, 0, 5}, 1, {"C1", "C1", "C1"}},
      {"B and F tie", {0, 7, -1, -1, -1, 7, 0}, 2, {"B1", "F1"}},
      {"A and G tie", {0, -3, -3, -3, -3, -3, 0}, 3, {"A1", "G1"}},
  };
  const std::int64_t clock = 43210987;
  for (const Case& c : cases) {
    std::vector<int> seen(4, 0);
    for (std::uint32_t low = 0; low < 256; ++low) {
      const std::uint32_t state = 0x123400 | low;
      ChoiceGame g(clock, 0, state);
      for (int column = 0; column < kColumns; ++column)
        g.game.move_score[side_x][cell_index(column, 1)] = c.row_one[column];
      threshold_descent(g.game, side_x);

      std::uint32_t end_state = 0;
      const auto drawn = replay_draws(clock, state, pass_sizes(2, c.deciding_draw), &end_state);
      const int value = drawn.back();
      ++seen[value];
      EXPECT_EQ(cell_name(g.game.chosen_move), c.cell_by_value[value - 1]) << c.name << ", value " << value;
      EXPECT_EQ(g.game.random_pick, value) << c.name;
      EXPECT_EQ(g.game.random().random_state(), end_state) << c.name << ", state " << state;
    }
    for (std::size_t v = 1; v <= c.cell_by_value.size(); ++v)
      EXPECT_GT(seen[v], 0) << c.name << " value " << v;
  }
}

TEST(MoveChoice, PassCountFollowsTheLargestScoreOfAnyCell) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> scores;  // others 0
    std::vector<std::string> filled;                           // marked "X"
    int empty_passes;
    std::int64_t threshold_after;
    std::string taken;  // fixed: only one candidate can win
  };
  const std::vector<Case> cases = {
      {"occupied cell at 500, best at 20", {{"A1", 500}, {"D2", 20}}, {"A1", "D1"}, 482, 19, "D2"},
      {"all below zero, best at -5",
       {{"A1", -9}, {"B1", -9}, {"C1", -9}, {"D1", -5}, {"E1", -9}, {"F1", -9}, {"G1", -9}},
       {},
       7,
       -6,
       "D1"},
      {"unplayable cell high", {{"D2", 900}, {"E1", 3}, {"F1", 4}}, {}, 898, 3, "F1"},
      {"candidate at -1 loses to one at 0",
       {{"C1", -1}, {"D1", -1}, {"E1", -1}, {"B1", -1}, {"F1", -1}, {"A1", -1}},
       {},
       2,
       -1,
       "G1"},
  };
  for (const Case& c : cases) {
    ChoiceGame g(1000, 0, 777);
    for (const auto& [name, value] : c.scores) g.game.move_score[side_o][cell(name)] = value;
    for (const auto& name : c.filled) {
      place_mark(g.game, cell(name), Mark::x);
      open_cells_above(g.game);
    }
    const MoveScoreTable scores = g.game.move_score[side_o];
    const auto board = g.game.board_cells;
    threshold_descent(g.game, side_o);
    EXPECT_EQ(cell_name(g.game.chosen_move), c.taken) << c.name;
    EXPECT_EQ(g.game.select_threshold[side_o], c.threshold_after) << c.name;
    EXPECT_EQ(g.game.select_threshold[side_x], 0) << c.name;
    EXPECT_EQ(g.game.move_score[side_o], scores) << c.name;
    EXPECT_EQ(g.game.board_cells, board) << c.name;
    const int column = c.taken[0] - 'A';
    const int draws_in_last = column >= 2 && column <= 4 ? 1 : (column == 1 || column == 5 ? 2 : 3);
    std::uint32_t end_state = 0;
    replay_draws(1000, 777, pass_sizes(c.empty_passes, draws_in_last), &end_state);
    EXPECT_EQ(g.game.random().random_state(), end_state) << c.name;
  }
}

// With the clock standing still the generator comes back every 256 passes,
// which is what lets an enormous walk make only the draws that matter.
TEST(MoveChoice, ExtremeScoresEndAtOnceWithTheDrawsOfAFrozenClock) {
  struct Case {
    std::string name;
    std::int64_t occupied;   // score of the filled cell A1
    std::int64_t candidate;  // score of every row-1 candidate B1..G1 and of A2
    unsigned __int128 empty_passes;
  };
  const std::vector<Case> cases = {
      {"top above bottom", kMax, kMin, (static_cast<unsigned __int128>(1) << 64) + 1},
      {"all at the bottom", kMin, kMin, (static_cast<unsigned __int128>(1) << 63) + 2},
      {"all at the top", kMax, kMax, 2},
      {"a gap of 2^40 passes and some", 0, -(std::int64_t{1} << 40) - 77, (std::uint64_t{1} << 40) + 79},
  };
  for (const Case& c : cases) {
    ChoiceGame g(5555, 0, 0xABCDEF);
    place_mark(g.game, cell("A1"), Mark::o);
    open_cells_above(g.game);
    g.game.move_score[side_x].fill(c.candidate);
    g.game.move_score[side_x][0] = c.occupied;
    threshold_descent(g.game, side_x);
    EXPECT_EQ(g.game.select_threshold[side_x], c.candidate == kMin ? kMin : c.candidate - 1) << c.name;

    const int passes = static_cast<int>(c.empty_passes % 256);
    const auto drawn = replay_draws(5555, 0xABCDEF, pass_sizes(passes, 1));
    const std::string centre[] = {"C1", "D1", "E1"};
    EXPECT_EQ(cell_name(g.game.chosen_move), centre[drawn.back() - 1]) << c.name;
    std::uint32_t end_state = 0;
    replay_draws(5555, 0xABCDEF, pass_sizes(passes + 256, 1), &end_state);
    EXPECT_EQ(g.game.random().random_state(), end_state) << c.name;
  }
}

TEST(MoveChoice, ResumingStartsANewPassFromTheThresholdAsItStands) {
  ChoiceGame ref(99, 7, 4242);
  ChoiceGame fast(99, 7, 4242);
  for (ChoiceGame* g : {&ref, &fast}) {
    g->game.move_score[side_x][cell_index(3, 1)] = 10;
    g->game.move_score[side_x][cell_index(5, 1)] = 12;
    g->game.select_threshold[side_x] = 30;
  }
  // By hand: passes at 30 .. 12 take nothing, the pass at 11 takes F1.
  threshold_descent_resume(fast.game, side_x);
  EXPECT_EQ(cell_name(fast.game.chosen_move), "F1");
  EXPECT_EQ(fast.game.select_threshold[side_x], 11);
  const float now = ref.game.random().timer_seconds();
  for (int k = 0; k < 19 * 3 + 2; ++k) ref.game.random().random_draw(k % 3 == 0 ? 3 : 2, now);
  EXPECT_EQ(fast.game.random().random_state(), ref.game.random().random_state());

  // A threshold already below the best takes the first candidate above it in
  // scan order, not the best one.
  ChoiceGame low(99, 0, 1);
  low.game.move_score[side_o].fill(1);
  low.game.move_score[side_o][cell_index(0, 1)] = 50;
  threshold_descent_resume(low.game, side_o);
  const std::string_view taken = cell_name(low.game.chosen_move);
  EXPECT_TRUE(taken == "C1" || taken == "D1" || taken == "E1") << taken;
  EXPECT_EQ(low.game.select_threshold[side_o], 0);
}

}  // namespace
}  // namespace rowstack
