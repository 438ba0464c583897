// Local search over the recorded set: a step replaces the tail of one game
// with a fresh valid continuation, and every figure is kept as a running tally.
//
// A game adds its table entries, its opening and its winning line to the
// tallies and takes them away again, so a step costs a few hundred hash
// updates instead of a recount of the 43,384 entries. A step is kept when the
// weighted distance to the stated figures does not grow by more than the
// annealing temperature allows. Boards are held as bit masks of seven bits a
// column; a board's key marks each column's height with one more bit.

#include "tools/recorded_games_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board_geometry.h"
#include "tools/recorded_games_openings.h"
#include "tools/recorded_games_play.h"

namespace rowstack::recorded {

namespace {

using Bits = std::uint64_t;

constexpr Bits kBottom = 0x0040810204081ull;  // the lowest bit of each column
constexpr Bits kBoardBits = kBottom * 0x3F;   // the six rows of each column

Bits bit_of(int index) { return Bits{1} << (index / 6 * 7 + index % 6); }

bool has_four(Bits s) {
  for (int shift : {1, 7, 6, 8}) {
    const Bits m = s & (s >> shift);
    if (m & (m >> (2 * shift))) {
      return true;
    }
  }
  return false;
}

// The kinds of line (LineKind) of four in `s` through the stone `b`.
int lines_through(Bits s, Bits b) {
  int kinds = 0;
  const int shifts[4] = {7, 8, 6, 1};
  const int names[4] = {kHorizontal, kRising, kFalling, kVertical};
  for (int d = 0; d < 4; ++d) {
    int run = 1;
    for (Bits x = b >> shifts[d]; x & s; x >>= shifts[d]) {
      ++run;
    }
    for (Bits x = b << shifts[d]; x & s; x <<= shifts[d]) {
      ++run;
    }
    if (run >= 4) {
      kinds |= names[d];
    }
  }
  return kinds;
}

bool playable_four(Bits stones, Bits all) {
  for (Bits open = (all + kBottom) & kBoardBits; open; open &= open - 1) {
    if (has_four(stones | (open & (~open + 1)))) {
      return true;
    }
  }
  return false;
}

Bits key_of(Bits x, Bits all) { return (all + kBottom) | x; }

// The occupied cells of a key: below the height bit of each column.
Bits cells_of(Bits key) {
  Bits all = 0;
  for (int c = 0; c < 7; ++c) {
    const Bits column = (key >> (7 * c)) & 0x7F;
    const int height = 63 - __builtin_clzll(column);
    all |= ((Bits{1} << height) - 1) << (7 * c);
  }
  return all;
}

// The position after the first `count` of `moves`, the first mover's marks kept.
Bits position_after(const std::vector<int>& moves, int count) {
  Bits first = 0, all = 0;
  for (int k = 0; k < count && k < static_cast<int>(moves.size()); ++k) {
    first |= k % 2 == 0 ? bit_of(moves[k]) : 0;
    all |= bit_of(moves[k]);
  }
  return key_of(first, all);
}

// The kinds of line (LineKind) that the last of `moves` completes.
int last_lines(const std::vector<int>& moves) {
  const int n = static_cast<int>(moves.size());
  Bits winner = 0;
  for (int k = (n - 1) % 2; k < n; k += 2) {
    winner |= bit_of(moves[k]);
  }
  return lines_through(winner, bit_of(moves.back()));
}

// Whether the side to move could complete four, at some point before the
// last of `moves`, and played elsewhere; or a move is not playable.
bool passes_up_a_win(const std::vector<int>& moves) {
  Bits side[2] = {0, 0};
  Bits all = 0;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Bits b = bit_of(moves[k]);
    if ((playable_four(side[k % 2], all) && !has_four(side[k % 2] | b)) || all & b ||
        (moves[k] % 6 != 0 && !(all & (b >> 1)))) {
      return true;
    }
    side[k % 2] |= b;
    all |= b;
  }
  return false;
}

// An open-addressing map from non-zero 64-bit keys, with deletion by
// backward shift so that it never fills with dead keys.
template <typename V>
class FlatMap {
 public:
  explicit FlatMap(std::size_t capacity = 1 << 16) { rehash(capacity); }
  V* find(Bits key) {
    for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
      if (keys_[i] == key) {
        return &values_[i];
      }
      if (keys_[i] == 0) {
        return nullptr;
      }
    }
  }
  V& get(Bits key) {
    if (2 * (size_ + 1) > keys_.size()) {
      rehash(2 * keys_.size());
    }
    std::size_t i = slot(key);
    for (; keys_[i] != 0; i = (i + 1) & mask_) {
      if (keys_[i] == key) {
        return values_[i];
      }
    }
    keys_[i] = key;
    values_[i] = V{};
    ++size_;
    return values_[i];
  }
  void erase(Bits key) {
    std::size_t i = slot(key);
    while (keys_[i] != key) {
      if (keys_[i] == 0) {
        return;
      }
      i = (i + 1) & mask_;
    }
    for (std::size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
      const std::size_t home = slot(keys_[j]);
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        keys_[i] = keys_[j];
        values_[i] = values_[j];
        i = j;
      }
    }
    keys_[i] = 0;
    --size_;
  }
  template <typename F>
  void for_each(F f) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] != 0) {
        f(keys_[i], values_[i]);
      }
    }
  }

 private:
  std::size_t slot(Bits key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
  void rehash(std::size_t capacity) {
    std::vector<Bits> keys(capacity, 0);
    std::vector<V> values(capacity);
    keys.swap(keys_);
    values.swap(values_);
    mask_ = capacity - 1;
    shift_ = 64 - __builtin_ctzll(capacity);
    size_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != 0) {
        get(keys[i]) = values[i];
      }
    }
  }
  std::vector<Bits> keys_;
  std::vector<V> values_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  std::size_t size_ = 0;
};

// One table entry of side X, with what the figures need to know of it.
struct Entry {
  Bits pattern;  // key of the board, winner as X
  Bits swapped;  // key of its colour swap
  int cell;
  int weight;  // signed
  int marks;
  bool lowest;  // the cell is playable on the board
  int o_kind;   // side O's view: 0 its turn can meet it, 1 a playable four of O, 2 of X, 3 other
};

std::vector<Entry> expand(const std::vector<int>& moves) {
  const int n = static_cast<int>(moves.size());
  std::vector<Bits> x(n), all(n);
  Bits bx = 0, ba = 0;
  for (int j = 0; j < n; ++j) {
    x[j] = bx;
    all[j] = ba;
    const Bits b = bit_of(moves[j]);
    if ((j + 1) % 2 == n % 2) {
      bx |= b;
    }
    ba |= b;
  }
  std::vector<Entry> entries;
  auto emit = [&](int j, bool swap, int cell, int weight) {
    const Bits xs = swap ? all[j] & ~x[j] : x[j];
    const Bits os = all[j] & ~xs;
    Entry e;
    e.pattern = key_of(xs, all[j]);
    e.swapped = key_of(os, all[j]);
    e.cell = cell;
    e.weight = weight;
    e.marks = __builtin_popcountll(all[j]);
    e.lowest = cell % 6 == 0 || (all[j] & bit_of(cell - 1));
    // Side O's board is the swap: its O marks are xs, its X marks os.
    if (e.marks < 2 || __builtin_popcountll(xs) > __builtin_popcountll(os)) {
      e.o_kind = 3;
    } else if (playable_four(xs, all[j])) {
      e.o_kind = 1;
    } else if (playable_four(os, all[j])) {
      e.o_kind = 2;
    } else {
      e.o_kind = 0;
    }
    entries.push_back(e);
  };
  for (int run = 0; run < 2; ++run) {
    const int last = n - run;
    if (last == 42) {
      continue;
    }
    const int sign = run == 0 ? 1 : -1;
    int w = 3 * ((last + 1) / 2) - 2;
    for (int k = last; k >= 1; k -= 2) {
      const int cell = moves[k - 1];
      if (k == 1) {
        emit(0, false, cell, sign * w--);
      } else if (k == 2) {
        emit(1, false, cell, sign * w--);
      } else if (k % 2 == 1) {
        emit(k - 1, false, cell, sign * w--);
        emit(k - 1, true, cell, sign * w--);
        emit(k - 2, true, cell, sign * w--);
      } else {
        emit(k - 1, false, cell, sign * w--);
        emit(k - 2, false, cell, sign * w--);
        emit(k - 2, true, cell, sign * w--);
      }
    }
  }
  return entries;
}

struct NamedBoard {
  const char* name;
  Bits key;
  int entries;
  std::array<long, 42> net{};
  int stated_entries;
  std::array<long, 42> stated_net{};
};

// "C1:X D1:O" -> key, with the winner as X.
Bits board_key(const std::string& marks) {
  Bits x = 0, all = 0;
  for (std::size_t i = 0; i + 3 < marks.size() + 1; i += 5) {
    const int index = *cell_index_of(marks.substr(i, 2));
    all |= bit_of(index);
    if (marks[i + 3] == 'X') {
      x |= bit_of(index);
    }
  }
  return key_of(x, all);
}

Bits board_key_of_text(const std::string& text) {
  Bits x = 0, all = 0;
  for (int i = 0; i < 42; ++i) {
    if (text[i] != ' ') {
      all |= bit_of(i);
      x |= text[i] == 'X' ? bit_of(i) : 0;
    }
  }
  return key_of(x, all);
}

NamedBoard named(const char* name, Bits key, const std::string& stated) {
  NamedBoard b{name, key, 0, {}, 0, {}};
  b.stated_entries = std::atoi(stated.c_str());
  for (std::size_t at = stated.find(' '); at != std::string::npos && at + 1 < stated.size();
       at = stated.find(' ', at + 1)) {
    const int cell = *cell_index_of(stated.substr(at + 1, 2));
    b.stated_net[cell] = std::atol(stated.c_str() + at + 3);
  }
  return b;
}

Bits swap_key(Bits key) {
  // The height bit of each column stays; the marks below it flip.
  const Bits all = cells_of(key);
  return key_of(~key & all, all);
}

std::vector<NamedBoard> named_boards() {
  std::vector<NamedBoard> b;
  b.push_back(named("empty board", board_key(""), "455: A1+2 B1+18 C1+5 D1+36 E1+4 F1+9 G1-3"));
  b.push_back(named("X alone at D1", board_key("D1:X"), "74: A1-8 B1-7 B2-8 C1-18 D2-20 E1-13 F1-11 G1-8"));
  b.push_back(named("O alone at D1", board_key("D1:O"), "73: A1+1 B1+22 B2+4 C1+29 D2+39 E1+28 F1+3 G1+2"));
  b.push_back(named("game 1 before its last move",
                    board_key_of_text("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    "), "2: D3-49 D4+48"));
  b.push_back(
      named("four entries", board_key_of_text("      X     O     OOX         X           "), "4: B2+9 D4-9"));
  b.push_back(named("heaviest", board_key_of_text("OXOX        OXOX  XXOXO OOOX  X           "),
                    "30: C5-161 C6-27 D6+390 E5-189"));
  b.push_back(named("its neighbour", board_key_of_text("OXOX        OXOX  XXOX  OOOX  X           "),
                    "15: C5-26 D5-350"));
  b.push_back(named("game 155 before move 41",
                    board_key_of_text("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOXO  OOXOXO"), "4: F5+244"));
  b.push_back(named("game 155 before move 40",
                    board_key_of_text("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOX   OOXOXO"), "4: F4-232"));
  // Side O's boards, named by their marks in side O's table.
  b.push_back(named("O: C1 X", swap_key(board_key("C1:X")), "75: B1+38 C2+35 D1+25 E1+5 F1+7 G1+5"));
  b.push_back(
      named("O: C1 O", swap_key(board_key("C1:O")), "75: A1-16 B1-18 C2-6 C3-2 D1-32 E1-29 F1-5 G1-2"));
  b.push_back(named("O: C1 O, D1 X", swap_key(board_key("C1:O D1:X")), "48: C2-3 C3+2 E2+16 F1-15"));
  b.push_back(named("O: E1 X, G1 O", swap_key(board_key("E1:X G1:O")), "42: C2+2 D1-2 E2+27 E3-20"));
  b.push_back(
      named("O: sixteen marks",
            swap_key(board_key("C1:O C2:X C3:X C4:O D1:X D2:O D3:O D4:O D5:X E1:X E2:O E3:O E4:X F1:X "
                               "G1:O G2:X")),
            "3: F2+75"));
  b.push_back(named("O: A1 X, B1 X", swap_key(board_key("A1:X B1:X")), "0:"));
  return b;
}

struct PatternTally {
  int count;
  int cells;
  int weight_sum;
};
struct PairTally {
  int adds;
  int subtracts;
  int net;
};

constexpr int kNamedPairs[3][2] = {{103, 429}, {133, 337}, {157, 364}};

class Search {
 public:
  explicit Search(std::vector<SearchGame>& games) : games_(games), named_(named_boards()) {
    const int n = static_cast<int>(games_.size());
    entries_.resize(n);
    positions_.resize(n);
    lcp_.assign(n, std::vector<int>(n, 0));
    near_.assign(n, 0);
    representative_.assign(n, true);
    present_.assign(n, false);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < i; ++j) {
        if (games_[j].moves == games_[i].moves) {
          representative_[i] = false;
        }
      }
      by_first_[games_[i].moves[0] / 6].push_back(i);
    }
    for (const auto& p : kNamedPairs) {
      named_pair_.push_back({p[0] - 1, p[1] - 1});
    }
    for (int i = 0; i < n; ++i) {
      add(i);
    }
  }

  long cost() {
    long c = 0;
    auto d = [&](long have, long stated) { c += std::labs(have - stated); };
    c += patterns_weight_ * std::labs(patterns_ - 19874);
    c += pairs_weight_ * std::labs(pairs_ - 31053);
    d(distinct_entries_, 32559);
    d(one_entry_, 9086);
    d(two_entries_, 8777);
    c += 5 * (most_on_marked_.cost() + most_on_two_marks_.cost() + most_cells_.cost() + heaviest_sum_.cost());
    c += 5 * (most_up_.cost() + most_down_.cost() + most_of_pair_.cost());
    d(*std::min_element(per_cell_.begin(), per_cell_.end()), 636);
    d(*std::max_element(per_cell_.begin(), per_cell_.end()), 1350);
    d(multi_, 3892);
    d(both_, 977);
    c += net_zero_weight_ * std::labs(net_zero_ - 28);
    d(lowest_, 34481);
    c += shared_weight_ * std::labs(shared_ - 19645);
    d(o_turn_, 31622);
    d(threat_, 3614);
    d(threat_o_, 1632);
    for (const auto& b : named_) {
      c += 4 * emphasis_ * std::labs(b.entries - b.stated_entries);
      for (int i = 0; i < 42; ++i) {
        c += 4 * emphasis_ * std::labs(b.net[i] - b.stated_net[i]);
      }
    }
    d(kinds_[0], 191);
    d(kinds_[1], 142);
    d(kinds_[2], 154);
    c += 10 * std::labs(kinds_[3] - 2);
    c += 10 * std::labs(vertical_with_horizontal_ - 2);
    d(two_directions_, 34);
    c += agreements_weight_ * agreements_off();
    c += 20 * bad_long_;
    c += emphasis_ * std::labs(finals_ - 425);
    c += 20 * missed_wins_;
    c += 10 * std::labs(openings3_ - 106) + 10 * std::labs(openings4_ - 134);
    int present = 0, row_one = 0, on_top = 0, neighbours = 0;
    for (int f = 0; f < 7; ++f) {
      for (int s = 0; s < 7; ++s) {
        present += two_[f][s] > 0;
      }
    }
    for (std::size_t i = 0; i < games_.size(); ++i) {
      const auto& m = games_[i].moves;
      row_one += m[1] % 6 == 0;
      on_top += m[1] == m[0] + 1;
      if (i + 1 < games_.size()) {
        const auto& next = games_[i + 1].moves;
        neighbours += m[0] == next[0] && m[1] == next[1];
      }
    }
    c += 20 * (std::labs(present - 49) + std::labs(row_one - 390) + std::labs(on_top - 65) +
               std::labs(neighbours - 11) + top_mismatch());
    return c;
  }

  // Whether `moves` has an entry on the board of four entries.
  bool on_four_entry_board(const std::vector<int>& moves) const {
    const Bits key = named_[4].key;
    const auto entries = expand(moves);
    return std::any_of(entries.begin(), entries.end(), [key](const Entry& e) { return e.pattern == key; });
  }

  // The round's weights: how much more than usual some figures count.
  void set_weights(const SearchRound& round) {
    emphasis_ = round.emphasis;
    pairs_weight_ = round.pairs_weight;
    patterns_weight_ = round.patterns_weight;
    shared_weight_ = round.shared_weight;
    agreements_weight_ = round.agreements_weight;
    net_zero_weight_ = round.net_zero_weight;
  }

  // How far the lists sharing their first 10 moves with another and the pairs
  // agreeing in their first 20 are from their stated counts.
  long agreements_off() const { return std::labs(sharing10_ - 191) + std::labs(pairs20_ - 61); }

  // Replaces game g's moves, keeping every tally.
  void replace(int g, const std::vector<int>& moves) {
    remove(g);
    games_[g].moves = moves;
    add(g);
  }

  bool duplicate(const std::vector<int>& moves) const {
    return std::any_of(games_.begin(), games_.end(), [&](const SearchGame& o) { return o.moves == moves; });
  }

  int lcp(int a, int b) const { return lcp_[a][b]; }

  // The other games that reach the position before move d + 1 of game g, in
  // any order of moves, and play on from it.
  std::vector<int> games_through(int g, int d) const {
    std::vector<int> found;
    const Bits key = positions_[g][d];
    for (std::size_t h = 0; h < games_.size(); ++h) {
      const auto& p = positions_[h];
      if (static_cast<int>(h) != g && d + 1 < static_cast<int>(p.size()) && p[d] == key) {
        found.push_back(static_cast<int>(h));
      }
    }
    return found;
  }

  // The next moves that other games play on the position before move d + 1
  // of game g.
  std::vector<int> replies(int g, int d) const {
    std::vector<int> moves;
    for (int h : games_through(g, d)) {
      if (games_[h].moves[d] != games_[g].moves[d]) {
        moves.push_back(games_[h].moves[d]);
      }
    }
    return moves;
  }
  const std::vector<int>& same_first(int f) const { return by_first_[f]; }

  void print() {
    std::printf("patterns %ld/19874 pairs %ld/31053 entries %ld/32559 one/two %ld/9086 %ld/8777\n", patterns_,
                pairs_, distinct_entries_, one_entry_, two_entries_);
    std::printf("ceilings marked %ld two-marks %ld cells %ld sum %ld up %ld down %ld pair %ld\n",
                most_on_marked_.cost(), most_on_two_marks_.cost(), most_cells_.cost(), heaviest_sum_.cost(),
                most_up_.cost(), most_down_.cost(), most_of_pair_.cost());
    std::printf(
        "per cell %d..%d/636..1350 multi %ld/3892 both %ld/977 zero %ld/28 lowest %ld/34481 shared "
        "%ld/19645\n",
        *std::min_element(per_cell_.begin(), per_cell_.end()),
        *std::max_element(per_cell_.begin(), per_cell_.end()), multi_, both_, net_zero_, lowest_, shared_);
    std::printf("o turn %ld/31622 threat %ld/3614 (%ld/1632)\n", o_turn_, threat_, threat_o_);
    std::printf("lines H %d R %d F %d V %d VH %d two %d (191 142 154 2 2 34)\n", kinds_[0], kinds_[1],
                kinds_[2], kinds_[3], vertical_with_horizontal_, two_directions_);
    std::printf("games with a missed win %ld\n", missed_wins_);
    std::printf(
        "sharing10 %ld/191 pairs20 %ld/61 bad long %ld finals %ld/425 openings %ld/106 %ld/134 top %d\n",
        sharing10_, pairs20_, bad_long_, finals_, openings3_, openings4_, top_mismatch());
    for (const auto& b : named_) {
      long off = std::labs(b.entries - b.stated_entries);
      for (int i = 0; i < 42; ++i) {
        off += std::labs(b.net[i] - b.stated_net[i]);
      }
      if (off) {
        std::printf("  board %s: %d entries, off by %ld:", b.name, b.entries, off);
        for (int i = 0; i < 42; ++i) {
          if (b.net[i]) {
            std::printf(" %s%+ld", cell_name(i).c_str(), b.net[i]);
          }
        }
        std::printf("\n");
      }
    }
  }

 private:
  void add(int g) {
    tally_game(g, 1);
    present_[g] = true;
  }
  void remove(int g) {
    present_[g] = false;
    tally_game(g, -1);
  }

  void tally_game(int g, int dir) {
    const auto& moves = games_[g].moves;
    if (dir > 0) {
      entries_[g] = expand(moves);
      auto& keys = positions_[g];
      keys.clear();
      Bits first = 0, all = 0;
      for (std::size_t k = 0; k < moves.size(); ++k) {
        keys.push_back(key_of(first, all));
        all |= bit_of(moves[k]);
        first |= k % 2 == 0 ? bit_of(moves[k]) : 0;
      }
    }
    for (const Entry& e : entries_[g]) {
      tally_entry(e, dir);
    }
    // The winning line, the final position, and a side that could complete
    // four and played elsewhere.
    const int kinds = last_lines(moves);
    kinds_[0] += dir * !!(kinds & kHorizontal);
    kinds_[1] += dir * !!(kinds & kRising);
    kinds_[2] += dir * !!(kinds & kFalling);
    kinds_[3] += dir * !!(kinds & kVertical);
    vertical_with_horizontal_ += dir * ((kinds & kVertical) && (kinds & kHorizontal));
    two_directions_ += dir * (__builtin_popcount(kinds) >= 2);
    count(final_positions_, position_after(moves, static_cast<int>(moves.size())), dir, finals_);
    missed_wins_ += dir * passes_up_a_win(moves);
    // Openings.
    two_[moves[0] / 6][moves[1] / 6] += dir;
    const Bits o3 = 1 + moves[0] + 64 * moves[1] + 4096 * moves[2];
    count(openings3_map_, o3, dir, openings3_);
    const Bits o4 = o3 + 262144 * Bits(moves[3]);
    count(openings4_map_, o4, dir, openings4_);
    // Agreements with the other distinct lists.
    if (representative_[g]) {
      const int n = static_cast<int>(games_.size());
      for (int j = 0; j < n; ++j) {
        if (j == g || !representative_[j] || !present_[j]) {
          continue;
        }
        int k = 0;
        if (dir > 0) {
          const auto& a = moves;
          const auto& b = games_[j].moves;
          while (k < static_cast<int>(a.size()) && k < static_cast<int>(b.size()) && a[k] == b[k]) {
            ++k;
          }
          lcp_[g][j] = lcp_[j][g] = k;
        } else {
          k = lcp_[g][j];
        }
        if (k >= 10) {
          for (int i : {g, j}) {
            if (dir < 0 && --near_[i] == 0) {
              --sharing10_;
            }
            if (dir > 0 && near_[i]++ == 0) {
              ++sharing10_;
            }
          }
        }
        pairs20_ += dir * (k >= 20);
        bool named_pair = false;
        for (auto [a, b] : named_pair_) {
          named_pair |= (a == g && b == j) || (a == j && b == g);
        }
        bad_long_ += dir * (named_pair ? std::abs(k - 31) : std::max(0, k - 30));
      }
    }
  }

  static void count(FlatMap<int>& map, Bits key, int dir, long& distinct) {
    int& n = map.get(key);
    distinct += (n + dir > 0) - (n > 0);
    n += dir;
    if (n == 0) {
      map.erase(key);
    }
  }

  void tally_entry(const Entry& e, int dir) {
    PatternTally& p = patterns_map_.get(e.pattern);
    const int before = p.count;
    const int after = before + dir;
    if (before == 0 || after == 0) {
      patterns_ += dir;
      if (e.swapped == e.pattern) {
        shared_ += dir;
      } else if (const PatternTally* s = patterns_map_.find(e.swapped); s && s->count > 0) {
        shared_ += 2 * dir;
      }
    }
    one_entry_ += (after == 1) - (before == 1);
    two_entries_ += (after == 2) - (before == 2);
    if (e.marks >= 1) {
      most_on_marked_.move(before, after);
    }
    if (e.marks >= 2) {
      most_on_two_marks_.move(before, after);
    }
    const int w = std::abs(e.weight);
    heaviest_sum_.move(p.weight_sum, p.weight_sum + dir * w);
    p.count = after;
    p.weight_sum += dir * w;

    const Bits pair_key = e.pattern << 6 | static_cast<Bits>(e.cell);
    PairTally& q = pairs_map_.get(pair_key);
    const int q_before = q.adds + q.subtracts;
    const int q_after = q_before + dir;
    const bool both_before = q.adds > 0 && q.subtracts > 0;
    const int net_before = q.net;
    (e.weight > 0 ? q.adds : q.subtracts) += dir;
    q.net += dir * e.weight;
    const bool both_after = q.adds > 0 && q.subtracts > 0;
    if (q_before == 0 || q_after == 0) {
      pairs_ += dir;
      most_cells_.move(p.cells, p.cells + dir);
      p.cells += dir;
    }
    multi_ += (q_after > 1) - (q_before > 1);
    both_ += both_after - both_before;
    net_zero_ += (both_after && q.net == 0) - (both_before && net_before == 0);
    if (e.marks > 0) {
      most_of_pair_.move(q_before, q_after);
    }
    most_up_.move(net_before, q.net);
    most_down_.move(-net_before, -q.net);
    if (q_after == 0) {
      pairs_map_.erase(pair_key);
    }
    if (after == 0) {
      patterns_map_.erase(e.pattern);
    }

    const Bits entry_key = pair_key << 7 | static_cast<Bits>(e.weight + 64);
    count(entries_map_, entry_key, dir, distinct_entries_);
    per_cell_[e.cell] += dir;
    lowest_ += dir * e.lowest;
    o_turn_ += dir * (e.o_kind == 0);
    threat_ += dir * (e.o_kind == 1 || e.o_kind == 2);
    threat_o_ += dir * (e.o_kind == 1);
    for (auto& b : named_) {
      if (b.key == e.pattern) {
        b.entries += dir;
        b.net[e.cell] += dir * e.weight;
      }
    }
  }

  // How many of the ten commonest openings (five of two moves, five of four)
  // differ from the stated ones.
  int top_mismatch() {
    static const std::vector<std::vector<int>> kTwo = {{cell("C1"), cell("A1")},
                                                       {cell("B1"), cell("G1")},
                                                       {cell("D1"), cell("C1")},
                                                       {cell("E1"), cell("G1")},
                                                       {cell("G1"), cell("A1")}};
    static const std::vector<std::vector<int>> kFour = {{cell("C1"), cell("A1"), cell("C2"), cell("C3")},
                                                        {cell("D1"), cell("C1"), cell("E1"), cell("F1")},
                                                        {cell("E1"), cell("G1"), cell("E2"), cell("E3")},
                                                        {cell("F1"), cell("A1"), cell("D1"), cell("E1")},
                                                        {cell("B1"), cell("G1"), cell("D1"), cell("C1")}};
    static const int kTwoCounts[5] = {16, 15, 15, 15, 15};
    static const int kFourCounts[5] = {15, 15, 14, 14, 13};
    std::vector<std::pair<int, std::vector<int>>> two, four;
    for (int f = 0; f < 7; ++f) {
      for (int s = 0; s < 7; ++s) {
        if (two_[f][s] > 0) {
          two.push_back({-two_[f][s], {6 * f, s == f ? 6 * f + 1 : 6 * s}});
        }
      }
    }
    openings4_map_.for_each([&](Bits key, int n) {
      const Bits k = key - 1;
      four.push_back({-n, {int(k % 64), int(k / 64 % 64), int(k / 4096 % 64), int(k / 262144 % 64)}});
    });
    int mismatch = 0;
    for (auto* list : {&two, &four}) {
      const bool is_two = list == &two;
      std::partial_sort(list->begin(), list->begin() + std::min<std::size_t>(5, list->size()), list->end());
      for (int i = 0; i < 5; ++i) {
        const auto& want = is_two ? kTwo[i] : kFour[i];
        const int want_n = is_two ? kTwoCounts[i] : kFourCounts[i];
        mismatch +=
            i >= static_cast<int>(list->size()) || (*list)[i].second != want || -(*list)[i].first != want_n;
      }
    }
    return mismatch;
  }

  static int cell(const char* name) { return *cell_index_of(name); }

  std::vector<SearchGame>& games_;
  std::vector<std::vector<Entry>> entries_;
  std::vector<std::vector<Bits>> positions_;  // the position before each move, the first mover's marks kept
  std::vector<NamedBoard> named_;
  FlatMap<PatternTally> patterns_map_;
  FlatMap<PairTally> pairs_map_;
  FlatMap<int> entries_map_;
  FlatMap<int> final_positions_;
  FlatMap<int> openings3_map_{512};
  FlatMap<int> openings4_map_{512};
  long patterns_ = 0, pairs_ = 0, distinct_entries_ = 0, one_entry_ = 0, two_entries_ = 0;
  Ceiling most_on_marked_{75}, most_on_two_marks_{50}, most_cells_{10}, heaviest_sum_{823};
  Ceiling most_up_{390}, most_down_{350}, most_of_pair_{29};
  std::array<int, 42> per_cell_{};
  long multi_ = 0, both_ = 0, net_zero_ = 0, lowest_ = 0, shared_ = 0;
  long o_turn_ = 0, threat_ = 0, threat_o_ = 0;
  std::array<int, 4> kinds_{};
  int vertical_with_horizontal_ = 0, two_directions_ = 0;
  long finals_ = 0, openings3_ = 0, openings4_ = 0;
  std::array<std::array<int, 7>, 7> two_{};
  std::vector<std::vector<int>> lcp_;
  std::vector<int> near_;
  std::vector<bool> representative_;
  std::vector<bool> present_;
  std::vector<std::pair<int, int>> named_pair_;
  long missed_wins_ = 0;
  long emphasis_ = 1;
  long pairs_weight_ = 1;
  long patterns_weight_ = 1;
  long shared_weight_ = 1;
  long agreements_weight_ = 1;
  long net_zero_weight_ = 1;
  long sharing10_ = 0, pairs20_ = 0, bad_long_ = 0;
  std::array<std::vector<int>, 7> by_first_;
};

// Whether `moves` is a valid game: playable cells, no four before the last
// move, a four on it.
bool valid(const std::vector<int>& moves) {
  Bits s[2] = {0, 0};
  Bits all = 0;
  const int n = static_cast<int>(moves.size());
  for (int k = 0; k < n; ++k) {
    const Bits b = bit_of(moves[k]);
    if (all & b || (moves[k] % 6 != 0 && !(all & (b >> 1)))) {
      return false;
    }
    all |= b;
    s[k % 2] |= b;
    if (has_four(s[k % 2]) != (k == n - 1)) {
      return false;
    }
  }
  return true;
}

// `moves` with moves j and j + 2 (one side's) in the other order, or nothing
// when that is no valid game.
std::vector<int> exchanged(std::vector<int> moves, int j) {
  std::swap(moves[j], moves[j + 2]);
  return valid(moves) ? moves : std::vector<int>{};
}

// A game of n moves played on from `prefix`, or nothing after 40 tries.
std::vector<int> play_to_length(const std::vector<int>& prefix, int n, Rng& rng) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    auto [moves, lines] = play_out(prefix, n, 0.5 + 2.5 * rng.unit(), rng);
    if (static_cast<int>(moves.size()) == n && lines) {
      return moves;
    }
  }
  return {};
}

// How many leading moves of `moves` place marks of `target` in its colours.
int fitting(const std::vector<int>& moves, Bits target) {
  const Bits cells = cells_of(target);
  int k = 0;
  while (k < static_cast<int>(moves.size())) {
    const Bits b = bit_of(moves[k]);
    if (!(cells & b) || ((target & b) != 0) != (k % 2 == 0)) {
      break;
    }
    ++k;
  }
  return k;
}

// `moves` led on to `target` (a position, the first mover's marks kept) in an
// order of its own in which the side to move never leaves a four it could
// complete. False when `moves` does not fit the target or no such order turns
// up within the budget.
bool lead_to(std::vector<int>& moves, Bits target, Rng& rng) {
  const Bits cells = cells_of(target);
  const Bits first = target & cells;
  const int from = static_cast<int>(moves.size());
  const int end = __builtin_popcountll(cells);
  if (fitting(moves, target) < from || end < from) {
    return false;
  }
  Bits side[2] = {0, 0};
  Bits all = 0;
  for (int k = 0; k < from; ++k) {
    side[k % 2] |= bit_of(moves[k]);
    all |= bit_of(moves[k]);
  }
  int budget = 2000;
  auto place = [&](auto& self, int k) -> bool {
    if (k == end) {
      return true;
    }
    if (--budget < 0 || playable_four(side[k % 2], all)) {
      return false;
    }
    const Bits mine = k % 2 == 0 ? first : cells & ~first;
    std::vector<int> choices;
    for (Bits open = (all + kBottom) & kBoardBits & mine; open; open &= open - 1) {
      const int bit = __builtin_ctzll(open);
      choices.push_back(bit / 7 * 6 + bit % 7);
    }
    for (int i = static_cast<int>(choices.size()) - 1; i > 0; --i) {
      std::swap(choices[i], choices[rng.below(i + 1)]);
    }
    for (int c : choices) {
      moves.push_back(c);
      side[k % 2] |= bit_of(c);
      all |= bit_of(c);
      if (self(self, k + 1)) {
        return true;
      }
      moves.pop_back();
      side[k % 2] &= ~bit_of(c);
      all &= ~bit_of(c);
    }
    return false;
  };
  return place(place, from);
}

// Whether the kinds of line `got` are two of `kinds`, among them its vertical
// and horizontal ones.
bool two_of(int got, int kinds) {
  const int keep = kinds & (kVertical | kHorizontal);
  return __builtin_popcount(got) == 2 && (got & ~kinds) == 0 && (got & keep) == keep;
}

// Game `old` (its first `kept` moves kept), whose last move completes three
// kinds of line, made to complete two: its vertical and horizontal lines kept,
// a diagonal dropped. Two moves of the two sides exchanged (their cells change
// colour) when that does it, else the game played anew from late on. Nothing
// when neither turns up.
std::vector<int> with_fewer_directions(const std::vector<int>& old, int kept, Rng& rng) {
  const int n = static_cast<int>(old.size());
  const int kinds = last_lines(old);
  auto fewer = [kinds](const std::vector<int>& moves) { return two_of(last_lines(moves), kinds); };
  std::vector<std::vector<int>> found;
  for (int j = kept; j + 1 < n - 1; ++j) {
    for (int gap = 1; j + gap < n - 1 && gap <= 7; gap += 2) {
      std::vector<int> moves = old;
      std::swap(moves[j], moves[j + gap]);
      if (valid(moves) && !passes_up_a_win(moves) && fewer(moves)) {
        found.push_back(moves);
      }
    }
  }
  if (!found.empty()) {
    return found[rng.below(static_cast<int>(found.size()))];
  }
  for (int attempt = 0; attempt < 20000 && n - 2 > kept; ++attempt) {
    const int d = std::max(kept, n - 2 - rng.below(12));
    const std::vector<int> prefix(old.begin(), old.begin() + d);
    auto [moves, lines] = play_out(prefix, n, 0.5 + 2.5 * rng.unit(), rng);
    if (static_cast<int>(moves.size()) == n && lines && fewer(moves) && !passes_up_a_win(moves)) {
      return moves;
    }
  }
  return {};
}

// Game `old` made to complete two kinds of line as above, from earlier on:
// its final position with a mark of the winner and one of the other side
// exchanged in colour, so that the last move completes two kinds of line,
// reached from as late in `old` as still fits it, in an order in which no side
// leaves a four it could complete. Nothing when no such exchange and order
// turn up.
std::vector<int> recoloured_to_fewer_directions(const std::vector<int>& old, int kept, Rng& rng) {
  const int n = static_cast<int>(old.size());
  const int kinds = last_lines(old);
  const int winner = (n - 1) % 2;
  const Bits last = bit_of(old.back());
  Bits side[2] = {0, 0};
  for (int k = 0; k + 1 < n; ++k) {
    side[k % 2] |= bit_of(old[k]);
  }
  const Bits all = side[0] | side[1];
  std::vector<std::vector<int>> found;
  int latest = kept;
  for (int a = winner; a + 1 < n; a += 2) {
    for (int b = 1 - winner; b + 1 < n; b += 2) {
      const int from = std::min(a, b);
      if (from < latest) {
        continue;
      }
      const Bits flip = bit_of(old[a]) | bit_of(old[b]);
      const Bits s[2] = {side[0] ^ flip, side[1] ^ flip};
      if (has_four(s[0]) || has_four(s[1]) || !two_of(lines_through(s[winner] | last, last), kinds)) {
        continue;
      }
      std::vector<int> moves(old.begin(), old.begin() + from);
      if (!lead_to(moves, key_of(s[0], all), rng)) {
        continue;
      }
      moves.push_back(old.back());
      if (passes_up_a_win(moves)) {
        continue;
      }
      if (from > latest) {
        found.clear();
        latest = from;
      }
      found.push_back(moves);
    }
  }
  return found.empty() ? std::vector<int>{} : found[rng.below(static_cast<int>(found.size()))];
}

}  // namespace

long refine_recorded_games(std::vector<SearchGame>& games, const SearchRound& round, bool report) {
  Rng rng(round.seed);
  const long steps = round.steps;
  // The openings first, then whole games with their first four moves kept.
  if (round.openings_first) {
    fit_openings(games, 2000000, round.openings_crowding, rng);
  }
  for (auto& g : games) {
    g.kept = std::max(g.kept, 4);
  }
  auto taken = [&games](const std::vector<int>& moves) {
    return std::any_of(games.begin(), games.end(), [&](const SearchGame& o) { return o.moves == moves; });
  };
  for (const Follower& f : round.followers) {
    SearchGame& game = games[f.game];
    const auto& full = games[f.full_board].moves;
    if (position_after(game.moves, f.moves) != position_after(full, f.moves)) {
      std::vector<int> prefix;
      bool sound = true;
      if (f.exchange >= 0) {
        prefix.assign(full.begin(), full.begin() + f.moves);
        std::swap(prefix[f.exchange], prefix[f.exchange + 2]);
        Bits side[2] = {0, 0};
        for (std::size_t k = 0; k < prefix.size(); ++k) {
          side[k % 2] |= bit_of(prefix[k]);
        }
        sound = !passes_up_a_win(prefix) && !has_four(side[0]) && !has_four(side[1]);
      } else {
        prefix.assign(game.moves.begin(), game.moves.begin() + game.kept);
        sound = lead_to(prefix, position_after(full, f.moves), rng);
      }
      std::vector<int> next;
      for (int attempt = 0; sound && next.empty() && attempt <= 1000; ++attempt) {
        next = play_to_length(prefix, static_cast<int>(game.moves.size()), rng);
        if (!next.empty() && (passes_up_a_win(next) || taken(next))) {
          next.clear();
        }
      }
      if (next.empty()) {
        std::fprintf(stderr, "game %d cannot be made to pass game %d's position after %d moves\n", f.game + 1,
                     f.full_board + 1, f.moves);
        std::exit(1);
      }
      game.moves = next;
    }
    game.kept = std::max(game.kept, f.moves);
  }
  if (round.guard_four_entry_board) {
    // A game that keeps fewer than eight moves and makes the board of four
    // entries is played anew from its opening until it does not.
    Search probe(games);
    for (auto& game : games) {
      const int n = static_cast<int>(game.moves.size());
      while (game.kept < 8 && probe.on_four_entry_board(game.moves)) {
        const std::vector<int> prefix(game.moves.begin(), game.moves.begin() + game.kept);
        auto [moves, lines] = play_out(prefix, n, 0.5 + 2.5 * rng.unit(), rng);
        if (static_cast<int>(moves.size()) == n && lines && !probe.duplicate(moves)) {
          game.moves = moves;
        }
      }
    }
  }
  if (round.fewer_directions) {
    for (auto& game : games) {
      if (__builtin_popcount(last_lines(game.moves)) >= 3 &&
          game.kept < static_cast<int>(game.moves.size())) {
        auto moves = with_fewer_directions(game.moves, game.kept, rng);
        if (moves.empty() && round.recolour_for_fewer_directions) {
          moves = recoloured_to_fewer_directions(game.moves, game.kept, rng);
        }
        if (!moves.empty() && !taken(moves)) {
          game.moves = moves;
        }
      }
    }
  }
  Search search(games);
  search.set_weights(round);
  if (round.agreements_first) {
    // Two moves of one side in the other order, early on, part a game from
    // the games it agrees with and change only its entries around those two
    // moves: the best such exchange, one at a time, while one brings the
    // agreements nearer their stated counts.
    for (;;) {
      long off = search.agreements_off();
      int best_game = -1;
      std::vector<int> best_moves;
      for (int g = 0; g < static_cast<int>(games.size()); ++g) {
        const std::vector<int> before = games[g].moves;
        const int n = static_cast<int>(before.size());
        for (int j = games[g].kept; j < 20 && j + 3 < n; ++j) {
          const std::vector<int> next = exchanged(before, j);
          if (next.empty() || passes_up_a_win(next) || taken(next)) {
            continue;
          }
          search.replace(g, next);
          if (search.agreements_off() < off) {
            off = search.agreements_off();
            best_game = g;
            best_moves = next;
          }
          search.replace(g, before);
        }
      }
      if (best_game < 0) {
        break;
      }
      search.replace(best_game, best_moves);
    }
  }
  std::vector<int> free;
  for (int g = 0; g < static_cast<int>(games.size()); ++g) {
    if (games[g].kept < static_cast<int>(games[g].moves.size())) {
      free.push_back(g);
    }
  }
  std::vector<int> full_boards;
  for (int g = 0; g < static_cast<int>(games.size()); ++g) {
    if (games[g].moves.size() == 42) {
      full_boards.push_back(g);
    }
  }
  long current = search.cost();
  long best = current;
  std::vector<SearchGame> best_games = games;
  const double t0 = round.start_temperature;
  const double t1 = 0.05;
  long accepted = 0;
  for (long step = 0; step < steps && best > 0; ++step) {
    const double temperature = t0 * std::pow(t1 / t0, static_cast<double>(step) / steps);
    int g = free[rng.below(static_cast<int>(free.size()))];
    std::vector<int> next;
    if (round.covers && rng.below(10) < 3) {
      // A game that reaches a position of a full-board game follows that
      // game's moves for a while, then plays on of its own. A full-board game
      // gives its odd boards in one colouring only; a game that passes them
      // gives the other.
      const int f = full_boards[rng.below(static_cast<int>(full_boards.size()))];
      const int d = 4 + rng.below(20);
      const auto through = search.games_through(f, d);
      if (through.empty()) {
        continue;
      }
      g = through[rng.below(static_cast<int>(through.size()))];
      const auto& own = games[g].moves;
      const int length = static_cast<int>(own.size());
      if (games[g].kept > d || games[g].kept >= length || length - 2 - d < 1) {
        continue;
      }
      std::vector<int> prefix(own.begin(), own.begin() + d);
      const auto& along = games[f].moves;
      prefix.insert(prefix.end(), along.begin() + d, along.begin() + d + 1 + rng.below(length - 2 - d));
      next = play_to_length(prefix, length, rng);
      if (next.empty()) {
        continue;
      }
    }
    const auto& old = games[g].moves;
    const int n = static_cast<int>(old.size());
    const int kept = games[g].kept;
    if (!next.empty()) {
      // Made above.
    } else if (round.transpositions && rng.below(10) == 0) {
      // Another game of the same length and opening with two moves of one
      // side in the other order: the same final position, reached otherwise.
      const auto& same = search.same_first(old[0] / 6);
      const int h = same[rng.below(static_cast<int>(same.size()))];
      const auto& other = games[h].moves;
      if (h == g || static_cast<int>(other.size()) != n || search.lcp(g, h) < kept || n - 3 <= kept) {
        continue;
      }
      next = exchanged(other, kept + rng.below(n - 3 - kept));
      if (next.empty()) {
        continue;
      }
    } else if (const int kind = rng.below(10); kind >= 8) {
      // The move that another game plays on the same position, then play of
      // its own: the two share that position's entry without sharing openings.
      if (n - 2 <= kept) {
        continue;
      }
      const int d = kept + rng.below(n - 2 - kept);
      const auto replies = search.replies(g, d);
      if (replies.empty()) {
        continue;
      }
      std::vector<int> prefix(old.begin(), old.begin() + d);
      prefix.push_back(replies[rng.below(static_cast<int>(replies.size()))]);
      next = play_to_length(prefix, n, rng);
      if (next.empty()) {
        continue;
      }
    } else if (kind < 2) {
      // Two moves of one side in the other order.
      if (n - 3 <= kept) {
        continue;
      }
      next = exchanged(old, kept + rng.below(n - 3 - kept));
      if (next.empty()) {
        continue;
      }
    } else {
      std::vector<int> prefix;
      if (kind < 5) {
        // A variation of another game with the same first move.
        const auto& same = search.same_first(old[0] / 6);
        const int h = same[rng.below(static_cast<int>(same.size()))];
        const auto& other = games[h].moves;
        const int shared = std::min<int>(search.lcp(g, h), kept);
        if (h == g || shared < kept) {
          continue;
        }
        const int longest = std::min<int>(n, static_cast<int>(other.size())) - 1;
        if (longest <= kept) {
          continue;
        }
        const int d = kept + rng.below(longest - kept);
        prefix.assign(other.begin(), other.begin() + d);
      } else {
        // Short tails half of the time: they are cheap to find and change little.
        const int d = rng.below(2) ? kept + rng.below(n - kept) : std::max(kept, n - 1 - rng.below(12));
        prefix.assign(old.begin(), old.begin() + d);
      }
      next = play_to_length(prefix, n, rng);
      if (next.empty()) {
        continue;
      }
    }
    if (next == old || search.duplicate(next) ||
        (round.guard_four_entry_board && kept < 8 && search.on_four_entry_board(next))) {
      continue;
    }
    const std::vector<int> before = old;
    search.replace(g, next);
    const long cost = search.cost();
    if (cost <= current || rng.unit() < std::exp((current - cost) / temperature)) {
      current = cost;
      ++accepted;
      if (cost < best) {
        best = cost;
        best_games = games;
      }
    } else {
      search.replace(g, before);
    }
    if (report && step % 20000 == 0) {
      std::fprintf(stderr, "step %ld: cost %ld (best %ld), temperature %.3f, accepted %ld\n", step, current,
                   best, temperature, accepted);
    }
  }
  games = best_games;
  return best;
}

void print_search_figures(const std::vector<SearchGame>& games) {
  std::vector<SearchGame> copy = games;
  Search search(copy);
  std::printf("distance %ld\n", search.cost());
  search.print();
}

}  // namespace rowstack::recorded
