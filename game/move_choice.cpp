#include "game/move_choice.h"

#include <limits>
#include <optional>

#include "board/move_steps.h"

namespace rowstack {

namespace {

using Wide = __int128;

// The best score among the candidate cells; nothing on a board without one.
std::optional<std::int64_t> best_candidate_score(const GameState& s, const MoveScoreTable& scores) {
  std::optional<std::int64_t> best;
  for (int cell = 0; cell < kCells; ++cell) {
    if (playable(s, cell) && (!best || scores[cell] > *best)) best = scores[cell];
  }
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
  for (int column : columns) {
    for (int row = 1; row <= kRows; ++row) {
      const int cell = cell_index(column, row);
      if (scores[cell] > threshold && playable(game, cell)) {
        game.chosen_move = cell_name(cell);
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
void descend(Game& game, const Side& side, Wide threshold) {
  const MoveScoreTable& scores = game.*side.move_score;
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
  game.*side.select_threshold = static_cast<std::int64_t>(threshold < std::numeric_limits<std::int64_t>::min()
                                                              ? std::numeric_limits<std::int64_t>::min()
                                                              : threshold);
}

}  // namespace

// The start lies one above the largest of 0 and all 42 scores, occupied and
// unplayable cells included.
void threshold_descent(Game& game, const Side& side) {
  std::int64_t& threshold = game.*side.select_threshold;
  for (std::int64_t score : game.*side.move_score) {
    if (score > threshold) threshold = score;
  }
  descend(game, side, Wide{threshold} + 1);
}

void threshold_descent_resume(Game& game, const Side& side) {
  descend(game, side, Wide{game.*side.select_threshold});
}

}  // namespace rowstack
