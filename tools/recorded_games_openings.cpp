// Fits the openings of the recorded games by annealing over the first four
// moves alone, which is far cheaper than moving whole games: each step
// recounts only the openings tables and the few boards of one and two marks.

#include "tools/recorded_games_openings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "board/board_geometry.h"

namespace rowstack::recorded {

namespace {

using Opening = std::array<int, 4>;

int cell(const char* name) { return *cell_index_of(name); }

// A board of one or two marks in side X's table (the winner's marks "X"),
// with its stated change per cell.
struct SmallBoard {
  std::vector<std::pair<int, char>> marks;
  std::array<int, 42> stated{};
};

SmallBoard small_board(std::vector<std::pair<const char*, char>> marks, const std::string& stated,
                       bool side_o) {
  SmallBoard b;
  for (auto [name, mark] : marks) {
    // Side O's boards are side X's with the colours exchanged.
    b.marks.push_back({cell(name), side_o ? (mark == 'X' ? 'O' : 'X') : mark});
  }
  for (std::size_t at = stated.find(' '); at != std::string::npos && at + 1 < stated.size();
       at = stated.find(' ', at + 1)) {
    b.stated[cell(stated.substr(at + 1, 2).c_str())] = std::atoi(stated.c_str() + at + 3);
  }
  return b;
}

const std::vector<SmallBoard>& small_boards() {
  static const std::vector<SmallBoard> boards = {
      small_board({{"D1", 'X'}}, "74: A1-8 B1-7 B2-8 C1-18 D2-20 E1-13 F1-11 G1-8", false),
      small_board({{"D1", 'O'}}, "73: A1+1 B1+22 B2+4 C1+29 D2+39 E1+28 F1+3 G1+2", false),
      small_board({{"C1", 'X'}}, "75: B1+38 C2+35 D1+25 E1+5 F1+7 G1+5", true),
      small_board({{"C1", 'O'}}, "75: A1-16 B1-18 C2-6 C3-2 D1-32 E1-29 F1-5 G1-2", true),
      small_board({{"C1", 'O'}, {"D1", 'X'}}, "48: C2-3 C3+2 E2+16 F1-15", true),
      small_board({{"E1", 'X'}, {"G1", 'O'}}, "42: C2+2 D1-2 E2+27 E3-20", true),
  };
  return boards;
}

struct Commonest {
  std::vector<int> cells;
  int games;
};
const std::vector<Commonest> kCommonestTwo = {{{cell("C1"), cell("A1")}, 16},
                                              {{cell("B1"), cell("G1")}, 15},
                                              {{cell("D1"), cell("C1")}, 15},
                                              {{cell("E1"), cell("G1")}, 15},
                                              {{cell("G1"), cell("A1")}, 15}};
const std::vector<Commonest> kCommonestFour = {{{cell("C1"), cell("A1"), cell("C2"), cell("C3")}, 15},
                                               {{cell("D1"), cell("C1"), cell("E1"), cell("F1")}, 15},
                                               {{cell("E1"), cell("G1"), cell("E2"), cell("E3")}, 14},
                                               {{cell("F1"), cell("A1"), cell("D1"), cell("E1")}, 14},
                                               {{cell("B1"), cell("G1"), cell("D1"), cell("C1")}, 13}};

// A board of at most two marks as one number: for each mark its cell and
// letter, the marks in cell order.
long small_key(int cell_a, char mark_a, int cell_b = -1, char mark_b = ' ') {
  const long a = 2 * cell_a + (mark_a == 'X');
  if (cell_b < 0) {
    return a + 1;
  }
  const long b = 2 * cell_b + (mark_b == 'X');
  return 1000 + (cell_a < cell_b ? 100 * a + b : 100 * b + a);
}

long small_key(const SmallBoard& b) {
  return b.marks.size() == 1
             ? small_key(b.marks[0].first, b.marks[0].second)
             : small_key(b.marks[0].first, b.marks[0].second, b.marks[1].first, b.marks[1].second);
}

// The boards "C1 O, D1 X" and "E1 X, G1 O" of side O get rows only from the
// games whose first two moves are their two cells, and only from moves 3 and
// 4. Their stated rows leave one way for the first board (fifteen D1 C1 E1 F1,
// three of them won by the second mover; nine C1 D1, all won by the second
// mover, eight going on E1 E2 and one C2 C3) and five ways for the second,
// which differ only in which mover wins the games E1 G1 E2 E3 and G1 E1 E2 E3;
// this is the one in which the first mover wins all fourteen E1 G1 E2 E3.
struct Required {
  const char* moves;
  bool first_mover_wins;
  int games;
};
const std::vector<Required> kRequired = {
    {"D1 C1 E1 F1", true, 12}, {"D1 C1 E1 F1", false, 3}, {"C1 D1 E1 E2", false, 8},
    {"C1 D1 C2 C3", false, 1}, {"E1 G1 E2 E3", true, 14}, {"E1 G1 D1 C1", false, 1},
    {"G1 E1 E2 E3", false, 4}, {"G1 E1 E2 D1", false, 1}, {"G1 E1 C1 C2", false, 1}};

Opening opening_of(const char* moves) {
  Opening o;
  for (int i = 0; i < 4; ++i) {
    o[i] = cell(std::string(moves + 3 * i, 2).c_str());
  }
  return o;
}

// Each value of `codes` (which it sorts) with how many times it comes.
std::vector<std::pair<long, int>> tally(std::vector<long>& codes) {
  std::sort(codes.begin(), codes.end());
  std::vector<std::pair<long, int>> counts;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j < codes.size() && codes[j] == codes[i]) {
      ++j;
    }
    counts.push_back({codes[i], static_cast<int>(j - i)});
    i = j;
  }
  return counts;
}

// How far the openings are from the two crowding figures that only moves 1 to
// 4 decide: the most entries on a board of two marks (50), which every game
// gives two of to each colouring of its first two cells, and the most entries
// of one (board, cell) pair off the empty board (29), which the boards of one
// and two marks hold. A game that fills the board has no winner's run, so it
// gives only the entries of its odd moves.
long crowding(const std::vector<Opening>& openings, const std::vector<int>& lengths) {
  std::vector<long> boards, pairs;
  for (std::size_t g = 0; g < openings.size(); ++g) {
    const Opening& o = openings[g];
    const int n = lengths[g];
    const char first = n % 2 == 1 ? 'X' : 'O';
    const char second = n % 2 == 1 ? 'O' : 'X';
    auto other = [](char mark) { return mark == 'X' ? 'O' : 'X'; };
    // Move k is in a run of the game's table unless it is the winner's run of a full board.
    auto in_run = [n](int k) { return !(n == 42 && k % 2 == n % 2); };
    const long b1 = small_key(o[0], first);
    const long b1_swap = small_key(o[0], other(first));
    const long b2 = small_key(o[0], first, o[1], second);
    const long b2_swap = small_key(o[0], other(first), o[1], other(second));
    auto entry = [&](long board, int cell) {
      pairs.push_back(board * 64 + cell);
      if (board >= 1000) {
        boards.push_back(board);
      }
    };
    if (in_run(2)) {
      entry(b1, o[1]);
    }
    if (in_run(3)) {
      entry(b2, o[2]);
      entry(b2_swap, o[2]);
      entry(b1_swap, o[2]);
    }
    if (in_run(4)) {
      entry(b2, o[3]);
      entry(b2_swap, o[3]);
    }
  }
  Ceiling most_on_board{50}, most_of_pair{29};
  for (const auto& [board, n] : tally(boards)) {
    most_on_board.move(0, n);
  }
  for (const auto& [pair, n] : tally(pairs)) {
    most_of_pair.move(0, n);
  }
  return most_on_board.cost() + most_of_pair.cost();
}

// How far the openings of the games (with their lengths) are from the stated
// figures; `original` counts each game that left its first opening.
long distance(const std::vector<Opening>& openings, const std::vector<int>& lengths,
              const std::vector<Opening>& original, bool crowded) {
  long cost = 0;
  const int n = static_cast<int>(openings.size());
  const auto& boards = small_boards();
  std::vector<std::array<int, 42>> net(boards.size());
  std::vector<long> keys;
  for (const auto& b : boards) {
    keys.push_back(small_key(b));
  }
  auto add = [&](long key, int cell, int weight) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) {
        net[i][cell] += weight;
      }
    }
  };
  // Boards of one and two marks: the entries of moves 2, 3 and 4. The
  // winner's moves add, the loser's subtract; a game that fills the board has
  // no winner's run.
  for (int g = 0; g < n; ++g) {
    const Opening& o = openings[g];
    const bool odd = lengths[g] % 2 == 1;  // the first mover won and plays "X"
    const char first = odd ? 'X' : 'O';
    const char second = odd ? 'O' : 'X';
    const int second_sign = odd ? -1 : (lengths[g] == 42 ? 0 : 1);
    const int first_sign = odd ? 1 : -1;
    add(small_key(o[0], first), o[1], second_sign);                    // move 2 on b(1)
    add(small_key(o[0], second), o[2], 2 * first_sign);                // move 3 on the swap of b(1)
    add(small_key(o[0], first, o[1], second), o[2], 4 * first_sign);   // move 3 on b(2)
    add(small_key(o[0], first, o[1], second), o[3], 3 * second_sign);  // move 4 on b(2)
    add(small_key(o[0], second, o[1], first), o[2], 3 * first_sign);   // move 3 on its swap
    add(small_key(o[0], second, o[1], first), o[3], 2 * second_sign);  // move 4 on its swap
  }
  for (std::size_t i = 0; i < boards.size(); ++i) {
    for (int c = 0; c < 42; ++c) {
      cost += 3 * std::abs(net[i][c] - boards[i].stated[c]);
    }
  }
  if (crowded) {
    cost += 20 * crowding(openings, lengths);
  }
  // Pairs of first moves, second moves in row 1 and on top, neighbours.
  std::vector<long> two, three, four;
  int row_one = 0, on_top = 0, neighbours = 0;
  for (int g = 0; g < n; ++g) {
    const Opening& o = openings[g];
    two.push_back(64L * o[0] + o[1]);
    three.push_back(64L * two.back() + o[2]);
    four.push_back(64L * three.back() + o[3]);
    row_one += o[1] % 6 == 0;
    on_top += o[1] == o[0] + 1;
    if (g + 1 < n) {
      neighbours += o[0] == openings[g + 1][0] && o[1] == openings[g + 1][1];
    }
    cost += openings[g] != original[g];
  }
  // The distinct openings and the five commonest: each of the stated five
  // with its own number of games, every other opening with fewer than the
  // fifth (name order breaks ties, so fewer is what keeps it out).
  const auto twos = tally(two);
  const auto threes = tally(three);
  const auto fours = tally(four);
  cost += 20 * std::labs(static_cast<long>(twos.size()) - 49);
  cost += 2 * (std::abs(row_one - 390) + std::abs(on_top - 65) + std::abs(neighbours - 11));
  cost +=
      std::labs(static_cast<long>(threes.size()) - 106) + std::labs(static_cast<long>(fours.size()) - 134);
  for (auto [counts, stated] : {std::pair{&twos, &kCommonestTwo}, std::pair{&fours, &kCommonestFour}}) {
    std::vector<int> found(stated->size(), 0);
    for (const auto& [code, games] : *counts) {
      int want = -1;
      for (std::size_t i = 0; i < stated->size(); ++i) {
        long stated_code = 0;
        for (int x : (*stated)[i].cells) {
          stated_code = 64 * stated_code + x;
        }
        if (stated_code == code) {
          want = (*stated)[i].games;
          found[i] = games;
        }
      }
      if (want < 0) {
        cost += 4 * std::max(0, games - (stated->back().games - 1));
      }
    }
    for (std::size_t i = 0; i < stated->size(); ++i) {
      cost += 4 * std::abs(found[i] - (*stated)[i].games);
    }
  }
  return cost;
}

// The playable cells after `moves`.
std::vector<int> playable(const std::vector<int>& moves) {
  std::vector<int> cells;
  for (int c = 0; c < 7; ++c) {
    int row = 0;
    for (int m : moves) {
      row += m / 6 == c;
    }
    if (row < 6) {
      cells.push_back(6 * c + row);
    }
  }
  return cells;
}

}  // namespace

long fit_openings(std::vector<SearchGame>& games, long steps, bool crowded, Rng& rng) {
  const int n = static_cast<int>(games.size());
  std::vector<Opening> openings(n);
  std::vector<int> lengths(n);
  std::vector<int> free;
  for (int g = 0; g < n; ++g) {
    std::copy(games[g].moves.begin(), games[g].moves.begin() + 4, openings[g].begin());
    lengths[g] = static_cast<int>(games[g].moves.size());
    if (games[g].kept < 4) {
      free.push_back(g);
    }
  }
  // The required openings go to games of the right first move and winner,
  // first to those that already open so, and stay fixed from then on.
  std::vector<bool> fixed(n, false);
  for (int g = 0; g < n; ++g) {
    fixed[g] = games[g].kept >= 4;
  }
  for (const Required& r : kRequired) {
    const Opening o = opening_of(r.moves);
    int left = r.games;
    for (int g = 0; g < n; ++g) {
      left -= fixed[g] && openings[g] == o && (lengths[g] % 2 == 1) == r.first_mover_wins;
    }
    for (int pass = 0; pass < 3 && left > 0; ++pass) {
      for (int g = 0; g < n && left > 0; ++g) {
        const Opening& have = openings[g];
        const bool fits = !fixed[g] && lengths[g] < 42 && have[0] == o[0] &&
                          (lengths[g] % 2 == 1) == r.first_mover_wins &&
                          (pass == 2 || (pass == 1 && have[1] == o[1]) || have == o);
        if (fits) {
          openings[g] = o;
          fixed[g] = true;
          --left;
        }
      }
    }
    if (left != 0) {
      std::fprintf(stderr, "openings: %d games %s too many\n", -left, r.moves);
    }
  }
  // Every other game leaves the cells of the two boards: its second move
  // goes to the first row's next free column.
  auto in_family = [&](const Opening& o) {
    return std::any_of(kRequired.begin(), kRequired.end(), [&](const Required& r) {
      const Opening q = opening_of(r.moves);
      return q[0] == o[0] && q[1] == o[1];
    });
  };
  free.clear();
  for (int g = 0; g < n; ++g) {
    if (fixed[g]) {
      continue;
    }
    free.push_back(g);
    Opening& o = openings[g];
    for (int column = 0; in_family(o); ++column) {
      o = {o[0], 6 * column, o[0] + 1, 6 * column + 1};
      if (o[1] == o[0]) {
        o[1] = o[0] + 1;
        o[2] = 6 * ((column + 1) % 7);
        o[3] = o[2] == o[0] ? o[0] + 2 : o[2] + 1;
      }
    }
  }
  std::vector<Opening> original(n);
  for (int g = 0; g < n; ++g) {
    std::copy(games[g].moves.begin(), games[g].moves.begin() + 4, original[g].begin());
  }
  long current = distance(openings, lengths, original, crowded);
  const double t0 = 0.5;
  const double t1 = 0.05;
  for (long step = 0; step < steps; ++step) {
    const double temperature = t0 * std::pow(t1 / t0, static_cast<double>(step) / steps);
    const int g = free[rng.below(static_cast<int>(free.size()))];
    const Opening before = openings[g];
    Opening& o = openings[g];
    if (rng.below(2)) {
      // Join the opening of another game with the same first move.
      const int h = rng.below(n);
      if (openings[h][0] != o[0]) {
        continue;
      }
      const int from = 1 + rng.below(3);
      if (!std::equal(o.begin(), o.begin() + from, openings[h].begin())) {
        continue;
      }
      o = openings[h];
    } else {
      // New moves from move 2, 3 or 4 on.
      const int from = 1 + rng.below(3);
      std::vector<int> prefix(o.begin(), o.begin() + from);
      for (int k = from; k < 4; ++k) {
        const auto cells = playable(prefix);
        prefix.push_back(cells[rng.below(static_cast<int>(cells.size()))]);
      }
      std::copy(prefix.begin(), prefix.end(), o.begin());
    }
    // Only the required games may open on the cells of the two boards.
    if (o == before || in_family(o)) {
      o = before;
      continue;
    }
    const long next = distance(openings, lengths, original, crowded);
    if (next <= current || rng.unit() < std::exp((current - next) / temperature)) {
      current = next;
    } else {
      o = before;
    }
  }
  // Every game whose opening changed is played on from it to its length.
  int changed = 0;
  for (int g = 0; g < n; ++g) {
    const Opening& o = openings[g];
    if (std::equal(o.begin(), o.end(), games[g].moves.begin())) {
      continue;
    }
    ++changed;
    const std::vector<int> prefix(o.begin(), o.end());
    for (long attempt = 0;; ++attempt) {
      auto [moves, lines] = play_out(prefix, lengths[g], 1.0 + 2.0 * rng.unit(), rng);
      if (static_cast<int>(moves.size()) == lengths[g] && lines &&
          std::none_of(games.begin(), games.end(), [&](const SearchGame& s) { return s.moves == moves; })) {
        games[g].moves = moves;
        break;
      }
      if (attempt == 1000000) {
        std::fprintf(stderr, "game %d: no game of %d moves from its new opening\n", g + 1, lengths[g]);
        break;
      }
    }
  }
  const long figures = current - changed;
  std::fprintf(stderr, "openings: distance %ld, %d games with a new opening\n", figures, changed);
  return figures;
}

}  // namespace rowstack::recorded
