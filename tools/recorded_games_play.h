#pragma once
// The self-play behind the recorded games: a seeded generator, a board, and a
// small heuristic player that takes a win, else blocks, else plays by value.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/board_geometry.h"

namespace rowstack::recorded {

using rowstack::cell_index;

// A small, fully specified generator, so that the set does not depend on the
// standard library's distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_;
};

enum LineKind { kHorizontal = 1, kRising = 2, kFalling = 4, kVertical = 8 };

struct Board {
  std::array<char, 42> cells;
  std::array<int, 7> height{};
  int moves = 0;
  Board() { cells.fill(' '); }

  int playable(int column) const { return height[column] < 6 ? cell_index(column, height[column] + 1) : -1; }
  void play(int index, char mark) {
    cells[index] = mark;
    ++height[index / 6];
    ++moves;
  }
  char at(int column, int row) const {
    if (column < 0 || column > 6 || row < 1 || row > 6) {
      return '#';
    }
    return cells[cell_index(column, row)];
  }
  // The directions in which `mark` on `index` would complete four.
  int lines_through(int index, char mark) const {
    static constexpr int kDirections[4][3] = {
        {1, 0, kHorizontal}, {1, 1, kRising}, {1, -1, kFalling}, {0, 1, kVertical}};
    const int column = index / 6;
    const int row = index % 6 + 1;
    int kinds = 0;
    for (const auto& d : kDirections) {
      int run = 1;
      for (int sign : {1, -1}) {
        for (int step = 1; at(column + sign * step * d[0], row + sign * step * d[1]) == mark; ++step) {
          ++run;
        }
      }
      if (run >= 4) {
        kinds |= d[2];
      }
    }
    return kinds;
  }
};

inline char mark_of(int move_number) { return move_number % 2 == 1 ? 'A' : 'B'; }
inline char other(char mark) { return mark == 'A' ? 'B' : 'A'; }

// The heuristic value of `mark` taking `index`.
double cell_value(const Board& b, int index, char mark);

// One move of the self-play for `mark`, the opponent's last move being `last`.
int choose_move(const Board& b, char mark, double noise, int last, Rng& rng);

// Plays on from `prefix` with the given noise until a four or a full board, or
// `stop_after` moves; the move list, and the kinds of line that its last move
// completed (0 for none).
std::pair<std::vector<int>, int> play_out(const std::vector<int>& prefix, int stop_after, double noise,
                                          Rng& rng);

}  // namespace rowstack::recorded
