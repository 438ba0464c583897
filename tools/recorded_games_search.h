#pragma once
// The second stage of the recorded games: a local search over the whole set
// that moves every figure of the set and of its two tables to its stated value.

#include <cstdint>
#include <vector>

namespace rowstack::recorded {

struct SearchGame {
  std::vector<int> moves;  // cell indices, in playing order
  int kept = 1;            // leading moves that the search never changes (all of a pinned game)
};

// One round of the search: its seed, its steps, the temperature it starts
// from, whether the openings are fitted first, and whether a step may also
// make a game into another game with two moves exchanged, how many times the
// usual weight the named boards and the final positions carry, and whether
// games that keep fewer than eight moves must stay off the board of four
// entries (they are played anew from their opening first when they are on it).
struct SearchRound {
  std::uint64_t seed;
  long steps;
  double start_temperature;
  bool openings_first;
  bool transpositions;
  long emphasis;
  bool guard_four_entry_board;
};

// Searches from `games` for one round and leaves the best set found in
// `games`, every game keeping at least its first four moves. Returns its
// distance to the stated figures (0: every figure met). `report` prints the
// progress now and then.
long refine_recorded_games(std::vector<SearchGame>& games, const SearchRound& round, bool report);

// Prints each figure that the search steers, stated and reached, for `games`.
void print_search_figures(const std::vector<SearchGame>& games);

}  // namespace rowstack::recorded
