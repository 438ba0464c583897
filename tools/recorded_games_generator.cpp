// Writes the recorded games behind the built-in learning table, one game per
// line, to standard output (or to the file named by the first argument).
//
// The set holds a few games that are fixed in advance and the figures of the
// whole set (its lengths, openings, repetitions, winning lines, order); the
// other move lists are made here by seeded self-play of a small heuristic
// player, so the same set comes out on every run and every machine. The plan
// is made first (a length, a four-move opening and a kind of winning line for
// every place in the set, found by annealing against the figures), then each
// game is played out until one meets its place's plan.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "builtin/recorded_games.h"
#include "tools/recorded_games_arguments.h"
#include "tools/recorded_games_play.h"
#include "tools/recorded_games_search.h"
#include "tools/tool_arguments.h"
#include "tools/tool_main.h"
#include "tools/tool_output.h"

namespace {

using rowstack::cell_index;
using rowstack::cell_index_of;
using rowstack::cell_name;
using rowstack::RecordedGame;
using namespace rowstack::recorded;

constexpr int kGames = kSetGames;

// How often a game is made as a variation of an earlier one, how often such a
// variation shares 20 moves or more, and how many games are transpositions.
constexpr double kVariationShare = 0.8;
constexpr double kDeepVariationShare = 0.6;
constexpr int kTranspositions = 11;

// ---------------------------------------------------------------------------
// The fixed games and the figures of the set.

struct FixedGame {
  std::vector<int> places;  // set numbers, from 1
  const char* moves;
};

const std::vector<FixedGame> kFixedGames = {
    {{1},
     "F1 B1 D1 E1 E2 E3 C1 E4 E5 C2 C3 C4 B2 A1 E6 C5 F2 F3 C6 F4 F5 F6 B3 B4 B5 B6 A2 A3 A4 "
     "G1 G2 D2 D3 D4"},
    {{2}, "A1 A2 C1 D1 E1 C2 D2 C3 C4 C5 E2 E3 D3 F1 D4 D5 E4 E5 F2 C6 D6 E6 B1 B2 A3 A4 B3 B4 B5"},
    {{9, 11, 425}, "G1 G2 C1 D1 D2 E1 E2 C2 E3 E4 D3 C3 C4 F1 D4 D5 F2"},
    {{85}, "F1 B1 E1 D1 C1 C2 C3 D2 D3 E2 F2 B2"},
    {{147},
     "E1 B1 D1 F1 C1 D2 E2 E3 D3 F2 F3 D4 G1 F4 E4 D5 F5 C2 B2 E5 C3 D6 B3 B4 B5 C4 C5 E6 C6 "
     "F6 B6 A1 A2 A3 A4 A5 A6 G2 G3 G4 G5 G6"},
    {{155, 234, 260, 353},
     "D1 G1 D2 D3 C1 E1 A1 B1 C2 E2 E3 B2 B3 F1 D4 F2 D5 A2 D6 E4 E5 E6 B4 "
     "B5 B6 G2 G3 G4 G5 G6 A3 A4 A5 C3 C4 C5 C6 A6 F3 F4 F5"},
};

// Move lists held more than once that are made here, with their length.
struct RepeatedGroup {
  std::vector<int> places;
  int length;
};
const std::vector<RepeatedGroup> kRepeatedGroups = {
    {{133, 151}, 33}, {{161, 371}, 39}, {{178, 228, 343}, 39}, {{179, 320}, 27},
    {{200, 282}, 37}, {{215, 360}, 33}, {{249, 269, 336}, 35}, {{283, 294, 310}, 31},
    {{296, 368}, 27}, {{391, 430}, 23}, {{431, 440}, 31},
};

// The two other games that fill the board: the second mover wins with the
// 42nd move, on the given cell and the given line.
struct FullBoardGame {
  int place;
  const char* last;
  std::array<const char*, 4> line;
};
const std::vector<FullBoardGame> kFullBoardGames = {
    {257, "B6", {"B6", "C5", "D4", "E3"}},
    {402, "C6", {"C6", "D5", "E4", "F3"}},
};

// Distinct games that agree in their first 31 moves.
const std::vector<std::pair<int, int>> kLongVariations = {{103, 429}, {133, 337}, {157, 364}};

// Games by length.
const std::map<int, int> kLengths = {
    {12, 1},  {14, 2},  {15, 1},  {16, 2},  {17, 8},  {18, 3},  {19, 3},  {20, 2},  {21, 4},  {22, 5},
    {23, 8},  {24, 10}, {25, 11}, {26, 5},  {27, 13}, {28, 6},  {29, 4},  {30, 10}, {31, 29}, {32, 13},
    {33, 45}, {34, 45}, {35, 55}, {36, 29}, {37, 18}, {38, 33}, {39, 46}, {40, 23}, {41, 18}, {42, 3}};

// Where games start in the table (their first entry), for the games whose
// places in the table are known.
const std::map<int, int> kTableStarts = {{1, 1},       {2, 99},      {9, 770},     {11, 927},
                                         {85, 8092},   {147, 14033}, {155, 14807}, {234, 22675},
                                         {260, 25174}, {353, 33727}, {425, 40608}, {456, 43385}};

// First moves: games, and of them those won by the first mover.
const std::array<int, 7> kFirstMoveGames = {60, 66, 75, 74, 60, 59, 61};
const std::array<int, 7> kFirstMoverWinsBy = {31, 42, 40, 55, 32, 34, 29};

int entries_of(int length) { return length == 42 ? 61 : 3 * length - 4; }

// ---------------------------------------------------------------------------
// The plan of every place.

struct Place {
  int length = 0;
  std::vector<int> opening;  // four cell indices
  int lines = 0;             // kinds of line that the last move completes
  bool fixed = false;        // the whole move list is given
};

using Plan = std::array<Place, kGames + 1>;  // numbered from 1

std::vector<int> cells_of(const RecordedGame& game) {
  std::vector<int> cells;
  for (const auto& name : game) {
    cells.push_back(*cell_index_of(name));
  }
  return cells;
}

// Swaps one field between random pairs of `places` while that lowers
// `cost()` (or, now and then, raises it a little), until the cost is 0.
template <typename Field, typename Cost>
void anneal(Plan& plan, Field Place::*field, const std::vector<int>& places, Cost cost, int steps,
            double temperature, const char* what, Rng& rng) {
  long current = cost();
  for (int step = 0; step < steps && current > 0; ++step) {
    const int a = places[rng.below(static_cast<int>(places.size()))];
    const int b = places[rng.below(static_cast<int>(places.size()))];
    if (plan[a].*field == plan[b].*field) {
      continue;
    }
    std::swap(plan[a].*field, plan[b].*field);
    const long next = cost();
    if (next <= current || rng.unit() < std::exp((current - next) / temperature)) {
      current = next;
    } else {
      std::swap(plan[a].*field, plan[b].*field);
    }
  }
  if (current != 0) {
    std::fprintf(stderr, "%s plan: cost %ld left\n", what, current);
  }
}

// Lengths: the histogram's lengths spread over the free places so that the
// known table starts hold and neighbouring lengths rise, fall and stay as the
// set's do.
void plan_lengths(Plan& plan, Rng& rng) {
  std::map<int, int> left = kLengths;
  std::vector<bool> free(kGames + 1, true);
  auto fix = [&](int place, int length) {
    plan[place].length = length;
    free[place] = false;
    --left[length];
  };
  for (const auto& g : kFixedGames) {
    for (int p : g.places) {
      fix(p, static_cast<int>(rowstack::parse_recorded_games(g.moves)[0].size()));
    }
  }
  for (const auto& g : kRepeatedGroups) {
    for (int p : g.places) {
      fix(p, g.length);
    }
  }
  for (const auto& g : kFullBoardGames) {
    fix(g.place, 42);
  }
  std::vector<int> free_places;
  std::vector<int> pool;
  for (const auto& [length, count] : left) {
    for (int i = 0; i < count; ++i) {
      pool.push_back(length);
    }
  }
  for (int p = 1; p <= kGames; ++p) {
    if (free[p]) {
      free_places.push_back(p);
    }
  }
  if (pool.size() != free_places.size()) {
    std::fprintf(stderr, "length plan: %zu lengths for %zu places\n", pool.size(), free_places.size());
    std::exit(1);
  }
  for (std::size_t i = pool.size(); i > 1; --i) {
    std::swap(pool[i - 1], pool[rng.below(static_cast<int>(i))]);
  }
  for (std::size_t i = 0; i < pool.size(); ++i) {
    plan[free_places[i]].length = pool[i];
  }
  auto cost = [&]() {
    long total = 0;
    int place = 1;
    long start = 1;
    for (const auto& [p, wanted] : kTableStarts) {
      while (place < p) {
        start += entries_of(plan[place++].length);
      }
      total += 10 * std::labs(start - wanted);
    }
    int rises = 0;
    int falls = 0;
    for (int p = 1; p < kGames; ++p) {
      rises += plan[p + 1].length > plan[p].length;
      falls += plan[p + 1].length < plan[p].length;
    }
    total += 3 * (std::abs(rises - 217) + std::abs(falls - 199));
    for (const auto& [a, b] : kLongVariations) {
      total +=
          50 * ((plan[a].length < 33) + (plan[b].length < 33) + (plan[a].length % 2 != plan[b].length % 2));
    }
    return total;
  };
  anneal(plan, &Place::length, free_places, cost, 2000000, 2.0, "length", rng);
}

// ---------------------------------------------------------------------------
// Openings.

int cell(const char* name) { return *cell_index_of(name); }

// The board of four entries: two games reach it after six moves, in opposite
// colours, and no other game may pass through it.
struct FourEntryGame {
  bool first_mover_wins;
  const char* prefix;  // the first eight moves; the first four are the place's opening
};
const std::array<FourEntryGame, 2> kFourEntryGames = {{
    {false, "D1 B1 D2 D3 C1 F1 C2 B2"},
    {true, "F1 D1 B1 D2 D3 C1 C2 D4"},
}};

std::vector<int> cells_of(const char* moves) {
  std::vector<int> cells;
  const auto parsed = rowstack::parse_recorded_games(moves);
  for (const auto& name : parsed[0]) {
    cells.push_back(cell(name.c_str()));
  }
  return cells;
}

// The first n moves of way w to the board of four entries.
std::vector<int> four_entry_opening(int w, int n) {
  const auto cells = cells_of(kFourEntryGames[w].prefix);
  return {cells.begin(), cells.begin() + n};
}

// Whether a game's first six moves make the board of four entries, either way round.
bool reaches_four_entry_board(const std::vector<int>& game) {
  if (game.size() < 6) {
    return false;
  }
  static const std::vector<int> first = cells_of(kFourEntryGames[0].prefix);
  std::set<int> mine(first.begin(), first.begin() + 6);
  std::set<int> seen_cells(game.begin(), game.begin() + 6);
  if (mine != seen_cells) {
    return false;
  }
  std::set<int> movers = {first[0], first[2], first[4]};
  std::set<int> game_movers = {game[0], game[2], game[4]};
  std::set<int> others = {first[1], first[3], first[5]};
  return game_movers == movers || game_movers == others;
}

// The cells that may be taken after `prefix`.
std::vector<int> playable_after(const std::vector<int>& prefix) {
  Board b;
  for (int index : prefix) {
    b.play(index, mark_of(b.moves + 1));
  }
  std::vector<int> cells;
  for (int c = 0; c < 7; ++c) {
    if (b.playable(c) >= 0) {
      cells.push_back(b.playable(c));
    }
  }
  return cells;
}

// A cell after `prefix`, drawn with a preference for the centre, and not one
// of `taken`.
int draw_next(const std::vector<int>& prefix, const std::set<int>& taken, Rng& rng) {
  std::vector<int> cells;
  std::vector<double> weights;
  double total = 0;
  for (int index : playable_after(prefix)) {
    if (taken.count(index)) {
      continue;
    }
    const double w = 4.0 - std::abs(index / 6 - 3);
    cells.push_back(index);
    weights.push_back(w);
    total += w;
  }
  double x = rng.unit() * total;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if ((x -= weights[i]) < 0) {
      return cells[i];
    }
  }
  return cells.back();
}

// Four cells, then what the game must be: kAnyWinner, kFirstMoverWins,
// kSecondMoverWins or kFullBoard (a 42-move game).
using Opening = std::vector<int>;
enum OpeningNeed {
  kSecondMoverWins = 0,
  kFirstMoverWins = 1,
  kAnyWinner = 2,
  kFullBoard = 3,
  kClusterFirstMoverWins = 4,
  kClusterSecondMoverWins = 5
};
bool in_cluster(int need) { return need == kClusterFirstMoverWins || need == kClusterSecondMoverWins; }

// The cluster: fifteen games that meet one position of 17 marks (the second
// mover to move), all answer it on D5, and then part on moves 19 and 20.
// Fourteen open F1 A1 D1 E1 (thirteen won by the first mover, one by the
// second), one reaches the same position by F1 E1 D1 A1. What every cluster
// game plays on moves 19 and 20, in the order of their places; the one won
// by the second mover plays C5 D6.
constexpr int kClusterGames = 15;
const std::array<const char*, 14> kClusterReplies = {"D6 E5", "D6 C5", "D6 E5", "D6 C5", "C5 C6",
                                                     "D6 E5", "D6 C5", "D6 E5", "D6 C5", "D6 E5",
                                                     "D6 C5", "D6 E5", "D6 C5", "D6 E5"};
constexpr const char* kClusterSecondMoverReplies = "C5 D6";

// The games opening C1 or D1, by second and third move and by winner: they
// give the boards of one mark on C1 or D1 their entries.
struct PlannedThird {
  const char* moves;  // first, second, third and, where fixed, fourth move
  int first_mover_wins;
  int second_mover_wins;
};
const std::vector<PlannedThird> kPlannedThirds = {
    // D1, won by the first mover.
    {"D1 C1 E1 F1", 14, 1},
    {"D1 B1 B2", 2, 0},
    {"D1 B1 D2", 1, 0},
    {"D1 G1 D2 D3", 5, 0},
    {"D1 G1 C1", 1, 0},
    {"D1 D2 B1", 2, 0},
    {"D1 D2 C1", 8, 0},
    {"D1 E1 C1", 5, 0},
    {"D1 E1 D2", 6, 0},
    {"D1 A1 D2", 4, 2},
    {"D1 F1 B1", 4, 0},
    {"D1 F1 D2", 2, 2},
    {"D1 F1 G1", 1, 0},
    // D1, won by the second mover.
    {"D1 B1 B2", 0, 4},
    {"D1 B1 C1", 0, 2},
    {"D1 B1 F1", 0, 2},
    {"D1 B1 D2", 0, 1},
    {"D1 B1 G1", 0, 1},
    {"D1 D2 A1", 0, 2},
    {"D1 D2 B1", 0, 1},
    {"D1 F1 B1", 0, 1},
    // C1, won by the first mover.
    {"C1 A1 C2 C3", 15, 0},
    {"C1 A1 B1", 1, 0},
    {"C1 B1 D1", 5, 0},
    {"C1 B1 E1", 1, 0},
    {"C1 C2 B1", 6, 0},
    {"C1 D1 B1", 2, 0},
    {"C1 E1 B1", 3, 0},
    {"C1 F1 B1", 3, 0},
    {"C1 F1 D1", 1, 0},
    {"C1 F1 G1", 1, 0},
    {"C1 G1 D1", 1, 0},
    {"C1 G1 F1", 1, 0},
    // C1, won by the second mover.
    {"C1 C2 C3", 0, 1},
    {"C1 C2 D1", 0, 2},
    {"C1 C2 E1", 0, 2},
    {"C1 B1 D1", 0, 5},
    {"C1 B1 E1", 0, 3},
    {"C1 D1 E1", 0, 6},
    {"C1 D1 B1", 0, 5},
    {"C1 E1 D1", 0, 3},
    {"C1 F1 D1", 0, 4},
    {"C1 F1 B1", 0, 1},
    {"C1 G1 D1", 0, 1},
    {"C1 G1 E1", 0, 2},
};

// The tree of openings of one first move and one second move: third move ->
// fourth move -> number of games.
using OpeningTree = std::map<int, std::map<int, int>>;

// The 455 four-move openings, each once per game: the first-move counts, the
// commonest openings of two and four moves, every pair of first moves, 65
// second moves on top of the first, 106 distinct openings of three moves and
// 134 of four.
std::vector<Opening> plan_opening_pool(const std::vector<Opening>& required, Rng& rng) {
  // Pairs of first two moves, by column.
  std::array<std::array<int, 7>, 7> pairs{};
  std::array<std::array<int, 7>, 7> cap{};
  for (auto& row : pairs) {
    row.fill(1);
  }
  for (auto& row : cap) {
    row.fill(12);
  }
  const std::vector<std::tuple<int, int, int>> kForcedPairs = {{2, 0, 16}, {4, 6, 15}, {6, 0, 15},
                                                               {1, 6, 15}, {3, 2, 15}, {5, 0, 14}};
  for (auto [f, s, n] : kForcedPairs) {
    pairs[f][s] = n;
    cap[f][s] = n;
  }
  // The C1 and D1 rows come whole from the planned thirds.
  std::map<std::vector<int>, std::pair<int, int>> planned;  // three or four cells -> wins
  for (const auto& t : kPlannedThirds) {
    const auto names = rowstack::parse_recorded_games(t.moves)[0];
    std::vector<int> cells;
    for (const auto& n : names) {
      cells.push_back(cell(n.c_str()));
    }
    planned[cells].first += t.first_mover_wins;
    planned[cells].second += t.second_mover_wins;
  }
  for (int f : {2, 3}) {
    pairs[f].fill(0);
    cap[f].fill(0);
  }
  for (const auto& [cells, wins] : planned) {
    pairs[cells[0] / 6][cells[1] / 6] += wins.first + wins.second;
    cap[cells[0] / 6][cells[1] / 6] = pairs[cells[0] / 6][cells[1] / 6];
  }
  std::map<std::pair<int, int>, int> required_pairs;
  for (const auto& o : required) {
    ++required_pairs[{o[0] / 6, o[1] / 6}];
  }
  for (auto [fs, n] : required_pairs) {
    if (fs.first != 2 && fs.first != 3) {
      pairs[fs.first][fs.second] = std::max(pairs[fs.first][fs.second], n);
    }
  }
  int on_top = 0;
  for (int f = 0; f < 7; ++f) {
    on_top += pairs[f][f];
  }
  while (on_top < 65) {
    const int f = rng.below(7);
    if (f != 2 && f != 3 && pairs[f][f] < 11) {
      ++pairs[f][f];
      ++on_top;
    }
  }
  for (int f = 0; f < 7; ++f) {
    int sum = 0;
    for (int s = 0; s < 7; ++s) {
      sum += pairs[f][s];
    }
    while (sum < kFirstMoveGames[f]) {
      const int s = rng.below(7);
      const double w = (4.0 - std::abs(s - 3)) / 4.0;
      if (s != f && pairs[f][s] < cap[f][s] && rng.unit() < w) {
        ++pairs[f][s];
        ++sum;
      }
    }
    if (sum != kFirstMoveGames[f]) {
      std::fprintf(stderr, "opening plan: first move %d has %d games\n", f, sum);
    }
  }

  // Third and fourth moves.
  std::map<std::pair<int, int>, OpeningTree> trees;
  std::map<std::pair<int, int>, int> left;
  for (int f = 0; f < 7; ++f) {
    for (int s = 0; s < 7; ++s) {
      const std::pair<int, int> key{6 * f, s == f ? 6 * s + 1 : 6 * s};
      left[key] = pairs[f][s];
    }
  }
  auto add = [&](const Opening& o, int n) {
    trees[{o[0], o[1]}][o[2]][o[3]] += n;
    left[{o[0], o[1]}] -= n;
  };
  std::set<std::pair<int, int>> shaped;  // pairs whose tree is given whole
  // Planned thirds: a fourth move each, and their winners kept aside.
  std::map<std::vector<int>, std::pair<int, int>> leaf_wins;
  for (const auto& [cells, wins] : planned) {
    Opening o = cells;
    if (o.size() == 3) {
      const bool way = o == four_entry_opening(0, 3);
      o.push_back(draw_next(o, {}, rng));
      if (way) {
        o = four_entry_opening(0, 4);  // after the same draw, so the rest of the plan stays as it was
      }
    }
    add(o, wins.first + wins.second);
    leaf_wins[o].first += wins.first;
    leaf_wins[o].second += wins.second;
    shaped.insert({o[0], o[1]});
  }
  add({cell("F1"), cell("A1"), cell("D1"), cell("E1")}, 14);
  add({cell("F1"), cell("E1"), cell("D1"), cell("A1")}, 1);
  add({cell("E1"), cell("G1"), cell("E2"), cell("E3")}, 14);
  add({cell("B1"), cell("G1"), cell("D1"), cell("C1")}, 13);
  for (const char* p : {"F1 A1", "E1 G1", "B1 G1"}) {
    const auto g = rowstack::parse_recorded_games(p)[0];
    shaped.insert({cell(g[0].c_str()), cell(g[1].c_str())});
  }
  for (const auto& o : required) {
    if (!shaped.count({o[0], o[1]})) {
      add(o, 1);
    }
  }
  // The rest of the shaped pairs: one or two small further openings.
  for (const auto& key : shaped) {
    while (left[key] > 0) {
      std::vector<int> prefix = {key.first, key.second};
      std::set<int> taken;
      for (const auto& [third, fourths] : trees[key]) {
        taken.insert(third);
      }
      const int third = draw_next(prefix, taken, rng);
      prefix.push_back(third);
      const int fourth = draw_next(prefix, {}, rng);
      add({key.first, key.second, third, fourth}, 1);
    }
  }
  auto count_distinct = [&](int depth) {
    int n = 0;
    for (const auto& [key, tree] : trees) {
      for (const auto& [third, fourths] : tree) {
        n += depth == 3 ? 1 : static_cast<int>(fourths.size());
      }
    }
    return n;
  };
  // Every other pair begins with one opening of four moves.
  for (auto& [key, n] : left) {
    if (n > 0 && trees[key].empty()) {
      const std::vector<int> prefix = {key.first, key.second};
      const int third = draw_next(prefix, {}, rng);
      const int fourth = draw_next({key.first, key.second, third}, {}, rng);
      if (const auto way = four_entry_opening(1, 4); key == std::pair{way[0], way[1]}) {
        add(way, 1);  // the same draws as any pair, so the rest of the plan stays as it was
      } else {
        add({key.first, key.second, third, fourth}, 1);
      }
    }
  }
  std::vector<std::pair<int, int>> open_keys;
  for (const auto& [key, n] : left) {
    if (!shaped.count(key)) {
      open_keys.push_back(key);
    }
  }
  while (count_distinct(3) < 106) {
    const auto key = open_keys[rng.below(static_cast<int>(open_keys.size()))];
    if (left[key] <= 0) {
      continue;
    }
    std::set<int> taken;
    for (const auto& [third, fourths] : trees[key]) {
      taken.insert(third);
    }
    const std::vector<int> prefix = {key.first, key.second};
    const int third = draw_next(prefix, taken, rng);
    add({key.first, key.second, third, draw_next({key.first, key.second, third}, {}, rng)}, 1);
  }
  while (count_distinct(4) < 134) {
    const auto key = open_keys[rng.below(static_cast<int>(open_keys.size()))];
    if (left[key] <= 0) {
      continue;
    }
    auto& tree = trees[key];
    auto it = tree.begin();
    std::advance(it, rng.below(static_cast<int>(tree.size())));
    std::set<int> taken;
    for (const auto& [fourth, n] : it->second) {
      taken.insert(fourth);
    }
    const std::vector<int> prefix = {key.first, key.second, it->first};
    add({key.first, key.second, it->first, draw_next(prefix, taken, rng)}, 1);
  }
  // The remaining games go to the openings already there, at most 12 each.
  for (const auto& key : open_keys) {
    auto& tree = trees[key];
    while (left[key] > 0) {
      auto it = tree.begin();
      std::advance(it, rng.below(static_cast<int>(tree.size())));
      auto jt = it->second.begin();
      std::advance(jt, rng.below(static_cast<int>(it->second.size())));
      if (jt->second < 12) {
        ++jt->second;
        --left[key];
      }
    }
  }
  std::vector<Opening> pool;
  for (const auto& [key, tree] : trees) {
    for (const auto& [third, fourths] : tree) {
      for (const auto& [fourth, n] : fourths) {
        const Opening o = {key.first, key.second, third, fourth};
        const int first_wins = leaf_wins.count(o) ? leaf_wins[o].first : n;
        for (int i = 0; i < n; ++i) {
          const int need = !leaf_wins.count(o) ? kAnyWinner
                           : i < first_wins    ? kFirstMoverWins
                                               : kSecondMoverWins;
          pool.push_back({key.first, key.second, third, fourth, need});
        }
      }
    }
  }
  int cluster_second = 1;
  int cluster_transposed = 1;
  for (auto& o : pool) {
    if (o[0] == cell("F1") && o[1] == cell("A1") && o[2] == cell("D1") && o[3] == cell("E1")) {
      o[4] = cluster_second-- > 0 ? kClusterSecondMoverWins : kClusterFirstMoverWins;
    }
    if (o[0] == cell("F1") && o[1] == cell("E1") && o[2] == cell("D1") && o[3] == cell("A1") &&
        cluster_transposed-- > 0) {
      o[4] = kClusterFirstMoverWins;
    }
  }
  for (auto& o : pool) {
    if (o[0] == cell("D1") && o[1] == cell("A1") && o[2] == cell("D2") && o[4] == kSecondMoverWins) {
      o[4] = kFullBoard;
      break;
    }
  }
  return pool;
}

std::vector<int> first_four(const Opening& o) { return {o.begin(), o.begin() + 4}; }

bool same_start(const Opening& a, const Opening& b, int moves) {
  return std::equal(a.begin(), a.begin() + moves, b.begin());
}

// Gives every place its opening: the given games keep theirs, the copies of a
// move list share one, and the rest are spread so that each first move has
// its number of first-mover wins and neighbours share first moves as rarely
// as in the set.
void plan_openings(Plan& plan, const std::vector<Opening>& fixed_openings,
                   const std::vector<int>& fixed_places, Rng& rng) {
  std::vector<Opening> required;
  std::vector<bool> free(kGames + 1, true);
  for (std::size_t i = 0; i < fixed_places.size(); ++i) {
    plan[fixed_places[i]].opening = fixed_openings[i];
    plan[fixed_places[i]].opening.push_back(kAnyWinner);
    required.push_back(fixed_openings[i]);
    free[fixed_places[i]] = false;
  }
  std::vector<Opening> pool = plan_opening_pool(required, rng);
  // Take out the openings of the given games.
  for (const auto& o : required) {
    pool.erase(std::find_if(pool.begin(), pool.end(),
                            [&](const Opening& p) { return std::equal(o.begin(), o.end(), p.begin()); }));
  }
  // Copies of one move list: an opening with enough games left, first-mover
  // wins only.
  for (const auto& g : kRepeatedGroups) {
    for (int tries = 0;; ++tries) {
      const Opening o = pool[rng.below(static_cast<int>(pool.size()))];
      if (o[4] == kSecondMoverWins || o[4] == kFullBoard || in_cluster(o[4]) ||
          std::count(pool.begin(), pool.end(), o) < static_cast<long>(g.places.size()) + 2) {
        continue;
      }
      for (int p : g.places) {
        plan[p].opening = o;
        free[p] = false;
        pool.erase(std::find(pool.begin(), pool.end(), o));
      }
      break;
    }
  }
  std::vector<int> free_places;
  for (int p = 1; p <= kGames; ++p) {
    if (free[p]) {
      free_places.push_back(p);
    }
  }
  for (std::size_t i = pool.size(); i > 1; --i) {
    std::swap(pool[i - 1], pool[rng.below(static_cast<int>(i))]);
  }
  for (std::size_t i = 0; i < pool.size(); ++i) {
    plan[free_places[i]].opening = pool[i];
  }
  auto cost = [&]() {
    long total = 0;
    std::array<int, 7> wins{};
    for (int p = 1; p <= kGames; ++p) {
      const Place& place = plan[p];
      wins[place.opening[0] / 6] += place.length % 2;
      const int need = place.opening[4];
      total += 30 * ((need == kFirstMoverWins && place.length % 2 == 0) ||
                     ((need == kSecondMoverWins || need == kFullBoard) && place.length % 2 == 1) ||
                     (need == kFullBoard && place.length != 42) ||
                     (need == kClusterFirstMoverWins &&
                      (place.length % 2 == 0 || place.length < 23 || place.length > 39)) ||
                     (need == kClusterSecondMoverWins &&
                      (place.length % 2 == 1 || place.length < 30 || place.length > 34)));
    }
    for (int f = 0; f < 7; ++f) {
      total += 10 * std::abs(wins[f] - kFirstMoverWinsBy[f]);
    }
    int same_first = 0;
    int same_two = 0;
    for (int p = 1; p < kGames; ++p) {
      same_first += same_start(plan[p].opening, plan[p + 1].opening, 1);
      same_two += same_start(plan[p].opening, plan[p + 1].opening, 2);
    }
    total += 3 * (std::abs(same_first - 77) + std::abs(same_two - 11));
    for (const auto& [a, b] : kLongVariations) {
      total += 20 * (plan[a].opening != plan[b].opening) + 30 * in_cluster(plan[a].opening[4]);
    }
    return total;
  };
  anneal(plan, &Place::opening, free_places, cost, 6000000, 1.5, "opening", rng);
}

// ---------------------------------------------------------------------------
// Winning lines: horizontal 191, rising 142, falling 154, vertical 2 (both
// with a horizontal line); 34 games complete lines in two directions.

void plan_lines(Plan& plan, const std::vector<int>& fixed_places, Rng& rng) {
  std::map<int, int> left = {{kHorizontal, 167},
                             {kRising, 121},
                             {kFalling, 133},
                             {kHorizontal | kRising, 11},
                             {kHorizontal | kFalling, 11},
                             {kRising | kFalling, 10},
                             {kHorizontal | kVertical, 2}};
  std::vector<bool> free(kGames + 1, true);
  for (int p : fixed_places) {
    --left[plan[p].lines];
    free[p] = false;
  }
  for (const auto& g : kRepeatedGroups) {
    // One kind for every copy.
    int kind = kHorizontal << rng.below(3);
    for (int p : g.places) {
      plan[p].lines = kind;
      free[p] = false;
      --left[kind];
    }
  }
  for (const auto& g : kFullBoardGames) {
    plan[g.place].lines = kFalling;
    --left[kFalling];
    free[g.place] = false;
  }
  std::vector<int> pool;
  for (auto [kind, n] : left) {
    for (int i = 0; i < n; ++i) {
      pool.push_back(kind);
    }
  }
  // Lines in two directions go to games of common lengths.
  std::vector<int> common;
  std::vector<int> rest;
  for (int p = 1; p <= kGames; ++p) {
    if (free[p]) {
      (plan[p].length >= 30 ? common : rest).push_back(p);
    }
  }
  for (std::size_t i = common.size(); i > 1; --i) {
    std::swap(common[i - 1], common[rng.below(static_cast<int>(i))]);
  }
  std::sort(pool.begin(), pool.end(),
            [](int a, int b) { return __builtin_popcount(a) > __builtin_popcount(b); });
  std::vector<int> order = common;
  order.insert(order.end(), rest.begin(), rest.end());
  std::vector<int> singles(pool.begin(), pool.end());
  std::size_t doubles = 0;
  while (doubles < pool.size() && __builtin_popcount(pool[doubles]) > 1) {
    ++doubles;
  }
  for (std::size_t i = pool.size(); i > doubles + 1; --i) {
    std::swap(pool[i - 1], pool[doubles + rng.below(static_cast<int>(i - doubles))]);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    plan[order[i]].lines = pool[i];
  }
}

// Whether the mover of the next move on `b` plays `index` as the self-play
// would allow: it takes a win when it has one, else blocks the opponent's.
bool plausible(const Board& b, int index) {
  const char mark = mark_of(b.moves + 1);
  bool can_win = false;
  bool must_block = false;
  bool blocks = false;
  for (int c = 0; c < 7; ++c) {
    const int i = b.playable(c);
    if (i < 0) {
      continue;
    }
    can_win |= b.lines_through(i, mark) != 0;
    must_block |= b.lines_through(i, other(mark)) != 0;
    blocks |= i == index && b.lines_through(i, other(mark)) != 0;
  }
  if (can_win) {
    return b.lines_through(index, mark) != 0;
  }
  return !must_block || blocks;
}

// The first 18 moves of the cluster's games that open F1 A1 D1 E1: an order
// of the position's cells that alternates the sides, keeps to the columns'
// heights and never passes a win or a forced block, then D5.
std::vector<int> cluster_prefix() {
  const std::vector<std::vector<int>> cells = {
      {cell("A2"), cell("A4"), cell("C2"), cell("C4"), cell("D2"), cell("D4"), cell("E4")},
      {cell("A3"), cell("C1"), cell("C3"), cell("D3"), cell("E2"), cell("E3")}};
  std::vector<int> moves = {cell("F1"), cell("A1"), cell("D1"), cell("E1")};
  std::vector<bool> used(13, false);
  std::function<bool(Board&)> extend = [&](Board& b) -> bool {
    if (b.moves == 17) {
      return plausible(b, cell("D5"));
    }
    const int side = b.moves % 2;  // 0: first mover to move
    for (std::size_t j = 0; j < cells[side].size(); ++j) {
      const int slot = side * 7 + static_cast<int>(j);
      const int index = cells[side][j];
      if (used[slot] || b.playable(index / 6) != index || !plausible(b, index) ||
          b.lines_through(index, mark_of(b.moves + 1))) {
        continue;
      }
      Board next = b;
      next.play(index, mark_of(b.moves + 1));
      used[slot] = true;
      moves.push_back(index);
      if (extend(next)) {
        return true;
      }
      moves.pop_back();
      used[slot] = false;
    }
    return false;
  };
  Board b;
  for (int index : moves) {
    b.play(index, mark_of(b.moves + 1));
  }
  if (!extend(b)) {
    std::fprintf(stderr, "cluster: no order of the position's cells\n");
    std::exit(1);
  }
  moves.push_back(cell("D5"));
  return moves;
}

// The first stage: the plan of every place, then every place played out.
// moves[p] is the game of place p, from 1.
std::vector<std::vector<int>> plan_and_play() {
  Rng rng(20261217);
  Plan plan;
  plan_lengths(plan, rng);
  std::vector<Opening> fixed_openings;
  std::vector<int> fixed_places;
  std::vector<std::vector<int>> moves(kGames + 1);
  for (const auto& g : kFixedGames) {
    const auto cells = cells_of(rowstack::parse_recorded_games(g.moves)[0]);
    Board b;
    for (int index : cells) {
      plan[g.places[0]].lines = b.lines_through(index, mark_of(b.moves + 1));
      b.play(index, mark_of(b.moves + 1));
    }
    for (int p : g.places) {
      fixed_places.push_back(p);
      fixed_openings.push_back(Opening(cells.begin(), cells.begin() + 4));
      plan[p].fixed = true;
      plan[p].lines = plan[g.places[0]].lines;
      moves[p] = cells;
    }
  }
  plan_openings(plan, fixed_openings, fixed_places, rng);
  plan_lines(plan, fixed_places, rng);

  // Play every place out.
  std::set<std::vector<int>> seen;
  for (int p = 1; p <= kGames; ++p) {
    if (plan[p].fixed) {
      seen.insert(moves[p]);
    }
  }
  std::map<int, int> copy_of;
  for (const auto& g : kRepeatedGroups) {
    for (std::size_t i = 1; i < g.places.size(); ++i) {
      copy_of[g.places[i]] = g.places[0];
    }
  }
  std::map<int, int> variation_of;
  for (const auto& [a, b] : kLongVariations) {
    variation_of[b] = a;
  }
  const std::map<int, const FullBoardGame*> full_board = {{257, &kFullBoardGames[0]},
                                                          {402, &kFullBoardGames[1]}};
  int missed_lines = 0;
  auto longest_agreement = [&](const std::vector<int>& game) {
    std::size_t longest = 0;
    for (const auto& other : moves) {
      std::size_t k = 0;
      while (k < game.size() && k < other.size() && game[k] == other[k]) {
        ++k;
      }
      longest = std::max(longest, k);
    }
    return longest;
  };
  // The two places that reach the board of four entries, by planned opening and winner.
  std::map<int, std::vector<int>> four_entry_places;
  std::set<int> copy_sources;
  for (const auto& [copy, source] : copy_of) {
    copy_sources.insert(source);
  }
  for (std::size_t w = 0; w < kFourEntryGames.size(); ++w) {
    const auto& g = kFourEntryGames[w];
    const std::vector<int> opening = four_entry_opening(static_cast<int>(w), 4);
    for (int p = 1; p <= kGames; ++p) {
      const Place& place = plan[p];
      if (place.fixed || copy_of.count(p) || copy_sources.count(p) || variation_of.count(p) ||
          in_cluster(place.opening[4]) || place.length < 12 ||
          (place.length % 2 == 1) != g.first_mover_wins || full_board.count(p) ||
          !std::equal(opening.begin(), opening.end(), place.opening.begin())) {
        continue;
      }
      if (std::none_of(kLongVariations.begin(), kLongVariations.end(),
                       [p](const auto& v) { return v.first == p; })) {
        four_entry_places[p] = cells_of(g.prefix);
        break;
      }
    }
  }
  if (four_entry_places.size() != kFourEntryGames.size()) {
    std::fprintf(stderr, "board of four entries: %zu of its games planned\n", four_entry_places.size());
  }
  // One game for place p from `prefix`, within `budget` attempts (0: no
  // limit); `parent` names the game whose first prefix.size() moves it shares
  // and must leave at the next move.
  auto play_place = [&](int p, const std::vector<int>& prefix, const std::vector<int>* parent, long budget) {
    const Place& want = plan[p];
    for (long attempt = 0; budget == 0 || attempt < budget; ++attempt) {
      const double noise = (want.length < 26 ? 3.0 : 1.0) * (1 + rng.below(3));
      if (attempt % 200000 == 199999) {
        std::fprintf(stderr, "place %d (length %d, lines %d, prefix %zu): still trying\n", p, want.length,
                     want.lines, prefix.size());
      }
      auto [game, lines] = play_out(prefix, want.length, noise, rng);
      if (static_cast<int>(game.size()) != want.length || lines == 0 || seen.count(game)) {
        continue;
      }
      if (reaches_four_entry_board(game) && !four_entry_places.count(p)) {
        continue;
      }
      if (parent && game[prefix.size()] == (*parent)[prefix.size()]) {
        continue;
      }
      if (prefix.size() < 31 && longest_agreement(game) >= 31) {
        continue;  // only the three chosen pairs agree that far
      }
      if (full_board.count(p)) {
        const auto* f = full_board.at(p);
        if (game.back() != cell(f->last) || lines != kFalling) {
          continue;
        }
      } else if (lines != want.lines && (budget || attempt < 20000 || (lines & kVertical))) {
        continue;
      }
      missed_lines += lines != want.lines;
      if (attempt > 5000) {
        std::fprintf(stderr, "place %d (length %d, lines %d): %ld attempts\n", p, want.length, want.lines,
                     attempt);
      }
      moves[p] = game;
      seen.insert(game);
      return true;
    }
    return false;
  };
  // Earlier games with the same opening.
  auto same_opening = [&](int p) {
    std::vector<int> earlier;
    for (int q = 1; q < p; ++q) {
      if (!moves[q].empty() && !in_cluster(plan[q].opening[4]) &&
          std::equal(moves[q].begin(), moves[q].begin() + 4, plan[p].opening.begin())) {
        earlier.push_back(q);
      }
    }
    return earlier;
  };
  // A variation: the first moves of an earlier game with the same opening,
  // then play of its own.
  auto vary = [&](int p) {
    const auto earlier = same_opening(p);
    if (earlier.empty()) {
      return false;
    }
    const int shared = rng.unit() < kDeepVariationShare ? 20 + rng.below(9) : 10 + rng.below(10);
    for (int tries = 0; tries < 6; ++tries) {
      const int q = earlier[rng.below(static_cast<int>(earlier.size()))];
      if (shared + 2 > static_cast<int>(moves[q].size()) || shared + 2 > plan[p].length) {
        continue;
      }
      const std::vector<int> prefix(moves[q].begin(), moves[q].begin() + shared);
      if (play_place(p, prefix, &moves[q], 1500)) {
        return true;
      }
    }
    return false;
  };
  // A transposition: an earlier game of the same length and line with two
  // moves of one side played in the other order, reaching the same end.
  int transpositions_left = kTranspositions;
  auto transpose = [&](int p) {
    for (int q : same_opening(p)) {
      if (static_cast<int>(moves[q].size()) != plan[p].length || plan[q].lines != plan[p].lines) {
        continue;
      }
      const int n = plan[p].length;
      for (int tries = 0; tries < 200; ++tries) {
        const int i = 4 + rng.below(std::min(n - 6, 26));
        const int j = i + 2 * (1 + rng.below(2));
        if (j >= n - 1) {
          continue;
        }
        std::vector<int> game = moves[q];
        std::swap(game[i], game[j]);
        RecordedGame named;
        for (int index : game) {
          named.push_back(cell_name(index));
        }
        if (seen.count(game) || reaches_four_entry_board(game) ||
            !rowstack::recorded_game_fault(named).empty()) {
          continue;
        }
        moves[p] = game;
        seen.insert(game);
        return true;
      }
    }
    return false;
  };
  std::map<int, int> child_of;
  for (const auto& [a, b] : kLongVariations) {
    child_of[a] = b;
  }
  const std::vector<int> cluster = cluster_prefix();
  int cluster_games = 0;
  for (int p = 1; p <= kGames; ++p) {
    if (plan[p].fixed || variation_of.count(p)) {
      continue;
    }
    if (copy_of.count(p)) {
      moves[p] = moves[copy_of[p]];
      continue;
    }
    if (in_cluster(plan[p].opening[4])) {
      std::vector<int> prefix = cluster;
      if (plan[p].opening[1] != prefix[1]) {
        std::swap(prefix[1], prefix[3]);  // F1 E1 D1 A1
      }
      const char* replies = plan[p].opening[4] == kClusterSecondMoverWins
                                ? kClusterSecondMoverReplies
                                : kClusterReplies[std::min<int>(cluster_games++, 13)];
      const auto parsed = rowstack::parse_recorded_games(replies);
      for (const auto& name : parsed[0]) {
        prefix.push_back(cell(name.c_str()));
      }
      play_place(p, prefix, nullptr, 0);
      continue;
    }
    if (four_entry_places.count(p)) {
      play_place(p, four_entry_places[p], nullptr, 0);
      continue;
    }
    if (!child_of.count(p)) {
      if (transpositions_left > 0 && transpose(p)) {
        --transpositions_left;
        continue;
      }
      if (rng.unit() < kVariationShare && vary(p)) {
        continue;
      }
      play_place(p, first_four(plan[p].opening), nullptr, 0);
      continue;
    }
    // A game and its long variation are made together, the longer first.
    int first = p;
    int second = child_of[p];
    if (plan[second].length > plan[first].length) {
      std::swap(first, second);
    }
    for (;;) {
      play_place(first, first_four(plan[first].opening), nullptr, 0);
      const std::vector<int> prefix(moves[first].begin(), moves[first].begin() + 31);
      if (play_place(second, prefix, &moves[first], 3000)) {
        break;
      }
      seen.erase(moves[first]);
    }
  }
  if (missed_lines) {
    std::fprintf(stderr, "%d games with another kind of winning line than planned\n", missed_lines);
  }

  // A game that lost its planned opening (a long variation that follows
  // another) would move the openings table.
  for (int p = 1; p <= kGames; ++p) {
    if (!std::equal(moves[p].begin(), moves[p].begin() + 4, plan[p].opening.begin())) {
      std::fprintf(stderr, "place %d does not open as planned\n", p);
    }
  }
  return moves;
}

// How many leading moves of each game the search keeps: all of a game given
// in full, of a repeated list and of a game that fills the board; those that
// make the heaviest board, the board of four entries and the long variations.
// With `guard`, only the two planned games (by their first eight moves) keep
// the moves that make the board of four entries; any other game that makes it
// is one to change.
std::vector<SearchGame> search_games(const std::vector<std::vector<int>>& moves, bool guard) {
  std::vector<SearchGame> games;
  std::map<std::vector<int>, int> copies;
  for (int p = 1; p <= kGames; ++p) {
    ++copies[moves[p]];
  }
  const std::vector<int> cluster = cluster_prefix();
  const std::set<int> cluster_cells(cluster.begin(), cluster.end());
  for (int p = 1; p <= kGames; ++p) {
    const auto& game = moves[p];
    const int n = static_cast<int>(game.size());
    int kept = 1;
    if (copies[game] > 1 || n == 42 ||
        std::any_of(kFixedGames.begin(), kFixedGames.end(), [p](const FixedGame& g) {
          return std::find(g.places.begin(), g.places.end(), p) != g.places.end();
        })) {
      kept = n;
    } else if (std::any_of(kLongVariations.begin(), kLongVariations.end(),
                           [p](const auto& v) { return v.first == p || v.second == p; })) {
      kept = 31;
    } else if (n > 20 && std::set<int>(game.begin(), game.begin() + 18) == cluster_cells) {
      kept = 20;
    } else if (guard ? std::any_of(kFourEntryGames.begin(), kFourEntryGames.end(),
                                   [&](const FourEntryGame& f) {
                                     const auto cells = cells_of(f.prefix);
                                     return std::equal(cells.begin(), cells.end(), game.begin());
                                   })
                     : reaches_four_entry_board(game)) {
      kept = 8;
    }
    games.push_back({game, kept});
  }
  return games;
}

std::vector<std::vector<int>> read_games(const std::string& path, const std::string& text) {
  const std::vector<RecordedGame> games = rowstack::parse_recorded_games(text);
  if (const std::string fault = rowstack::recorded_set_fault(games); !fault.empty()) {
    rowstack::tool::reject("--from " + path, fault);
  }
  std::vector<std::vector<int>> moves(1);
  for (const auto& game : games) {
    moves.push_back(cells_of(game));
  }
  if (moves.size() != kGames + 1) {
    std::fprintf(stderr, "%s: %zu games\n", path.c_str(), moves.size() - 1);
    std::exit(1);
  }
  return moves;
}

// A round after the fifth: whole games with their openings kept, the named
// boards and the final positions weighing ten times the usual, and the board
// of four entries guarded; `round` gives its seed and any other weights.
SearchRound later_round(SearchRound round) {
  round.steps = 4000000;
  round.transpositions = true;
  round.emphasis = 10;
  round.guard_four_entry_board = true;
  return round;
}

// Two games made to pass positions of the full-board games that no other game
// passed: game 319 plays game 257's first 21 moves (two of them exchanged, so
// that the lists part after seven moves), game 346 reaches game 402's board of
// seven marks from its own opening.
const Follower kFollowing257 = {.game = 319 - 1, .full_board = 257 - 1, .moves = 21, .exchange = 7};
const Follower kFollowing402 = {.game = 346 - 1, .full_board = 402 - 1, .moves = 7};

// The rounds of the search, each from the set that the one before left: the
// file comes out the same on every run. The fifth fits the openings again,
// with the two crowding figures that the first one's fit left out; the later
// ones make and keep the games above, two make a game whose last move
// completed three kinds of line complete two, one parts games that agreed in
// their first 20 moves, and the rounds after it hold the agreements (and, in
// the last, the pairs netting to zero) with a heavier weight while they settle
// the figures that are off by one or two.
const std::vector<SearchRound> kSearchRounds = {
    {.seed = 1, .steps = 3000000, .start_temperature = 3.0, .openings_first = true},
    {.seed = 12, .steps = 3000000, .transpositions = true},
    {.seed = 23, .steps = 3000000, .transpositions = true, .emphasis = 10},
    {.seed = 31, .steps = 3000000, .transpositions = true, .emphasis = 10, .guard_four_entry_board = true},
    {.seed = 103,
     .steps = 4000000,
     .openings_first = true,
     .openings_crowding = true,
     .transpositions = true,
     .emphasis = 10,
     .guard_four_entry_board = true},
    later_round({.seed = 204}),
    later_round({.seed = 306}),
    later_round({.seed = 401}),
    later_round({.seed = 621, .pairs_weight = 2}),
    later_round({.seed = 712}),
    later_round({.seed = 803}),
    later_round({.seed = 912, .pairs_weight = 2}),
    later_round({.seed = 1012, .patterns_weight = 2}),
    later_round({.seed = 1203, .covers = true, .shared_weight = 2}),
    later_round({.seed = 3201, .followers = {kFollowing257}}),
    later_round({.seed = 4201, .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 5401, .start_temperature = 0.5, .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 5402, .start_temperature = 0.5, .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 9101, .fewer_directions = true, .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 9901,
                 .start_temperature = 0.5,
                 .covers = true,
                 .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 10201, .start_temperature = 0.5, .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 11001,
                 .start_temperature = 0.5,
                 .fewer_directions = true,
                 .recolour_for_fewer_directions = true,
                 .followers = {kFollowing257, kFollowing402}}),
    later_round({.seed = 12102,
                 .followers = {kFollowing257, kFollowing402},
                 .agreements_first = true,
                 .agreements_weight = 10}),
    later_round({.seed = 13002,
                 .start_temperature = 0.5,
                 .followers = {kFollowing257, kFollowing402},
                 .agreements_weight = 10}),
    later_round({.seed = 14003,
                 .start_temperature = 0.3,
                 .followers = {kFollowing257, kFollowing402},
                 .agreements_weight = 10}),
    later_round({.seed = 16003,
                 .start_temperature = 0.5,
                 .followers = {kFollowing257, kFollowing402},
                 .agreements_weight = 10,
                 .net_zero_weight = 5}),
};

constexpr const char* kTool = "recorded_games_generator";

// recorded_games_generator [OUT] makes the set and writes it to OUT or
// standard output. To try one more round on a set at hand:
//   recorded_games_generator --from FILE --seed N --steps N --temperature T
//       [--openings [--crowding]] [--transpositions] [--covers]
//       [--fewer-directions [--recolour]] [--follow GAME:FULL:MOVES[:EXCHANGE]] [--emphasis N]
//       [--pairs-weight N] [--patterns-weight N] [--shared-weight N] [--agreements]
//       [--agreements-weight N] [--net-zero-weight N] [--guard] OUT
// and --figures prints the search's figures of the set (of FILE, or made).
int generate(int argc, char** argv) {
  GeneratorCall call = read_generator_call(argc, argv);
  const bool from = !call.from.empty();
  SearchRound& trial = call.trial;
  std::vector<std::vector<int>> moves = from ? read_games(call.from, call.from_text) : plan_and_play();
  for (const Follower& f : trial.followers) {
    if (moves[f.full_board + 1].size() != 42 || static_cast<int>(moves[f.game + 1].size()) <= f.moves + 1) {
      std::fprintf(stderr, "game %d cannot follow game %d for %d moves\n", f.game + 1, f.full_board + 1,
                   f.moves);
      return 2;
    }
  }
  if (call.figures) {
    print_search_figures(search_games(moves, false));
    return 0;
  }
  const std::vector<SearchRound> rounds = from ? std::vector<SearchRound>{trial} : kSearchRounds;
  long distance = 0;
  for (const SearchRound& round : rounds) {
    std::vector<SearchGame> games = search_games(moves, round.guard_four_entry_board);
    distance = refine_recorded_games(games, round, true);
    std::fprintf(stderr, "round of seed %llu: distance to the stated figures %ld\n",
                 static_cast<unsigned long long>(round.seed), distance);
    for (std::size_t i = 0; i < games.size(); ++i) {
      moves[i + 1] = games[i].moves;
    }
  }
  std::string set;
  for (int p = 1; p <= kGames; ++p) {
    for (std::size_t i = 0; i < moves[p].size(); ++i) {
      set.append(i ? " " : "").append(cell_name(moves[p][i]));
    }
    set += '\n';
  }
  const std::string failure = call.out.empty() ? rowstack::tool::write_standard_output(set)
                                               : rowstack::tool::write_output(call.out, set);
  if (failure.empty()) return 0;
  std::fprintf(stderr, "%s: %s\n", kTool, failure.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  return rowstack::tool::run_tool(kTool, 1, [&] { return generate(argc, argv); });
}
