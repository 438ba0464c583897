#pragma once
// The second stage of the recorded games: a local search over the whole set
// that moves every figure of the set and of its two tables to its stated value.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rowstack::recorded {

// A figure whose stated value is the largest of many counts: the excess of
// every count over it, and how many counts reach it exactly. A new count
// moves from 0; its cost is the excess, plus one when no count reaches it.
struct Ceiling {
  int stated;
  long excess = 0;
  long at = 0;
  void move(long from, long to) {
    excess += std::max(0L, to - stated) - std::max(0L, from - stated);
    at += (to == stated) - (from == stated);
  }
  long cost() const { return excess + (at > 0 ? 0 : 1); }
};

struct SearchGame {
  std::vector<int> moves;  // cell indices, in playing order
  int kept = 1;            // leading moves that the search never changes (all of a pinned game)
};

// A game made to pass a position of a full-board game. A full-board game
// alone gives its odd boards in one colouring only; a game that passes them
// gives the other, and then those boards are in both sides' tables.
struct Follower {
  int game;        // index in the set, from 0
  int full_board;  // index of the full-board game
  int moves;       // the game passes the full-board game's position after this
                   // many moves, and keeps its moves up to there for good
  // At least 0: the game plays the full-board game's first moves, with moves
  // `exchange` and `exchange` + 2 in the other order so that the two lists
  // part early. Below 0: it keeps its own opening and places the rest of
  // that position's marks in an order of its own.
  int exchange = -1;
};

// One round of the search. Every round starts from the set that the one
// before it left.
struct SearchRound {
  std::uint64_t seed = 1;
  long steps = 0;
  double start_temperature = 1.0;
  // The openings are fitted first; with `openings_crowding` that fit also
  // holds the most entries on a board of two marks and on one pair off the
  // empty board, which the first round's fit did not.
  bool openings_first = false;
  bool openings_crowding = false;
  // A step may also make a game into another one with two moves of one side
  // exchanged, and lead a game along a full-board game's moves from a
  // position they share.
  bool transpositions = false;
  bool covers = false;
  // A game whose last move completes three kinds of line is first made to
  // complete two.
  bool fewer_directions = false;
  // With `fewer_directions`: when neither an exchange of two moves nor a late
  // replay does it, the game's final position with two marks in the other
  // colours is reached in an order of its own, from as late as still fits.
  bool recolour_for_fewer_directions = false;
  // Games that pass a full-board game's position and keep their moves up to
  // it; one that does not pass it yet is made to at the start of the round.
  std::vector<Follower> followers{};
  // How many times their usual weight the named boards and the final
  // positions carry; and the distinct (pattern, cell) pairs, the distinct
  // patterns and the patterns in both sides' tables: a heavier weight lets one
  // round trade other figures for these, and the next one win those back.
  long emphasis = 1;
  long pairs_weight = 1;
  long patterns_weight = 1;
  long shared_weight = 1;
  // The lists sharing their first 10 moves and the pairs agreeing in their
  // first 20: first brought to their stated counts by exchanges of two moves
  // where one does it, and how many times their usual weight they carry.
  bool agreements_first = false;
  long agreements_weight = 1;
  // How many times their usual weight the (pattern, cell) pairs with entries
  // of both operators that net to zero carry: few steps move them alone.
  long net_zero_weight = 1;
  // Games that keep fewer than eight moves stay off the board of four entries
  // (they are played anew from their opening first when they are on it).
  bool guard_four_entry_board = false;
};

// Searches from `games` for one round and leaves the best set found in
// `games`, every game keeping at least its first four moves. Returns its
// distance to the stated figures (0: every figure met). `report` prints the
// progress now and then.
long refine_recorded_games(std::vector<SearchGame>& games, const SearchRound& round, bool report);

// Prints each figure that the search steers, stated and reached, for `games`.
void print_search_figures(const std::vector<SearchGame>& games);

}  // namespace rowstack::recorded
