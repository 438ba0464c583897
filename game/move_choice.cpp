#include "game/move_choice.h"

#include <bit>
#include <limits>
#include <optional>

#include "board/move_steps.h"

namespace rowstack {

namespace {

using Wide = __int128;

// The best score among the candidate cells; nothing on a board without one.
std::optional<std::int64_t> best_candidate_score(const GameState& s, const MoveScoreTable& scores) {
  std::optional<std::int64_t> best;
  for_each_cell(playable_cells(s), [&](int cell) {
    if (!best || scores[cell] > *best) best = scores[cell];
  });
  return best;
}

std::int16_t draw(Game& game, int n, float now) {
  game.random_pick = 0;
  game.random_pick = game.random().random_draw(n, now);
  return game.random_pick;
}

// Scans `columns` from row 1 up and takes the first candidate scoring above
// the threshold.
template <std::size_t N>
bool take_in(Game& game, const MoveScoreTable& scores, Wide threshold, const std::array<int, N>& columns) {
  const CellMask candidates = playable_cells(game);
  for (int column : columns) {
    // The column's candidates from row 1 up: one in play, where the column
    // fills from the bottom.
    for (CellMask in_column = candidates & CellMask{0x3F} << (6 * column); in_column != 0;
         in_column &= in_column - 1) {
      const int cell = std::countr_zero(in_column);
      if (scores[cell] > threshold) {
        game.chosen_move = static_cast<Cell>(cell);
        return true;
      }
    }
  }
  return false;
}

// One pass: centre, then inner, then edge columns, each group's order drawn
// only when the groups before it took nothing.
bool pass(Game& game, const MoveScoreTable& scores, Wide threshold, float now) {
  if (take_in(game, scores, threshold, kCentreGroupOrders[draw(game, 3, now) - 1])) return true;
  if (take_in(game, scores, threshold, kInnerGroupOrders[draw(game, 2, now) - 1])) return true;
  return take_in(game, scores, threshold, kEdgeGroupOrders[draw(game, 2, now) - 1]);
}

// The passes from `threshold` down. Every pass above the best candidate
// score takes nothing, so its three draws only step the generator, which is
// done for all of them at once, and the threshold jumps to one below that
// score, where the next pass takes a cell; that pass draws after them, so
// random_pick holds one of its own draws, as after a literal walk.
void descend(Game& game, Side side, Wide threshold) {
  const MoveScoreTable& scores = game.move_score[side];
  const auto best = best_candidate_score(game, scores);
  if (!best) return;  // a full board: the turn's game-over test comes first
  const float now = game.random().timer_seconds();
  if (threshold >= *best) {
    using Unsigned = unsigned __int128;
    const auto empty_passes = static_cast<Unsigned>(threshold - *best + 1);
    // Past the first draw the generator repeats every 256 draws, so a count
    // of passes 1..256 with the same remainder leaves the same state.
    const auto passes_to_skip = static_cast<std::uint64_t>((empty_passes - 1) % 256 + 1);
    game.random().skip_draws(3 * passes_to_skip, now);
    threshold = Wide{*best} - 1;
  }
  pass(game, scores, threshold, now);
  // One below the score taken; the lowest score keeps its own value.
  game.select_threshold[side] = static_cast<std::int64_t>(threshold < std::numeric_limits<std::int64_t>::min()
                                                              ? std::numeric_limits<std::int64_t>::min()
                                                              : threshold);
}

}  // namespace

// The start lies one above the largest of 0 and all 42 scores, occupied and
// unplayable cells included.
void threshold_descent(Game& game, Side side) {
  std::int64_t& threshold = game.select_threshold[side];
  for (std::int64_t score : game.move_score[side]) {
    if (score > threshold) threshold = score;
  }
  descend(game, side, Wide{threshold} + 1);
}

void threshold_descent_resume(Game& game, Side side) {
  descend(game, side, Wide{game.select_threshold[side]});
}

}  // namespace rowstack
