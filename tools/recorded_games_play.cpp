// The heuristic player of the recorded games' self-play: it knows lines of
// four and the centre, never tactics deeper than one move.

#include "tools/recorded_games_play.h"

#include <algorithm>
#include <cmath>

namespace rowstack::recorded {

// The heuristic value of `mark` taking `index`: the lines of four through it
// that it builds on and those of the opponent that it spoils, and the centre.
double cell_value(const Board& b, int index, char mark) {
  static constexpr double kBuild[4] = {1, 4, 18, 0};
  static constexpr double kSpoil[4] = {0, 3, 14, 0};
  const int column = index / 6;
  const int row = index % 6 + 1;
  double value = 3 - std::abs(column - 3);
  static constexpr int kDirections[4][2] = {{1, 0}, {1, 1}, {1, -1}, {0, 1}};
  for (const auto& d : kDirections) {
    for (int start = -3; start <= 0; ++start) {
      int own = 0;
      int theirs = 0;
      bool inside = true;
      for (int i = 0; i < 4; ++i) {
        const int c = column + (start + i) * d[0];
        const int r = row + (start + i) * d[1];
        const char m = b.at(c, r);
        if (m == '#') {
          inside = false;
          break;
        }
        own += m == mark;
        theirs += m == other(mark);
      }
      if (!inside) {
        continue;
      }
      if (theirs == 0) {
        value += kBuild[std::min(own, 3)];
      }
      if (own == 0) {
        value += kSpoil[std::min(theirs, 3)];
      }
    }
  }
  return value;
}

// One move of the self-play: win, else block, else avoid opening a win for
// the opponent directly above, else the best heuristic value with noise.
// Taking the cell on top of the opponent's last move gets a small bonus: a
// reply in the same column is a common habit of play.
constexpr double kOnTopBonus = 3.0;

int choose_move(const Board& b, char mark, double noise, int last, Rng& rng) {
  std::vector<int> cells;
  for (int c = 0; c < 7; ++c) {
    if (b.playable(c) >= 0) {
      cells.push_back(b.playable(c));
    }
  }
  std::vector<int> wins;
  std::vector<int> blocks;
  for (int i : cells) {
    if (b.lines_through(i, mark)) {
      wins.push_back(i);
    }
    if (b.lines_through(i, other(mark))) {
      blocks.push_back(i);
    }
  }
  if (!wins.empty()) {
    return wins[rng.below(static_cast<int>(wins.size()))];
  }
  if (!blocks.empty()) {
    return blocks[rng.below(static_cast<int>(blocks.size()))];
  }
  int best = cells[0];
  double best_value = -1e18;
  for (int i : cells) {
    double value = cell_value(b, i, mark) + (i == last + 1 && i % 6 != 0 ? kOnTopBonus : 0);
    if (i % 6 < 5) {
      if (b.lines_through(i + 1, other(mark))) {
        value -= 200;
      } else if (b.lines_through(i + 1, mark)) {
        value -= 30;
      }
    }
    value += noise * -std::log(-std::log(rng.unit() + 1e-300) + 1e-300);
    if (value > best_value) {
      best_value = value;
      best = i;
    }
  }
  return best;
}

std::pair<std::vector<int>, int> play_out(const std::vector<int>& prefix, int stop_after, double noise,
                                          Rng& rng) {
  Board b;
  std::vector<int> moves;
  int lines = 0;
  for (int index : prefix) {
    b.play(index, mark_of(b.moves + 1));
    moves.push_back(index);
  }
  // A few moves of the game are played with much more noise, so that games
  // from one opening part at varied places.
  std::array<int, 3> wild;
  for (int& w : wild) {
    w = static_cast<int>(prefix.size()) +
        rng.below(std::max(1, stop_after - static_cast<int>(prefix.size())));
  }
  while (b.moves < 42 && b.moves < stop_after) {
    const char mark = mark_of(b.moves + 1);
    const bool is_wild = std::find(wild.begin(), wild.end(), b.moves) != wild.end();
    const int index =
        choose_move(b, mark, is_wild ? 8 * noise : noise, moves.empty() ? -10 : moves.back(), rng);
    lines = b.lines_through(index, mark);
    b.play(index, mark);
    moves.push_back(index);
    if (lines) {
      break;
    }
  }
  return {moves, lines};
}

}  // namespace rowstack::recorded
