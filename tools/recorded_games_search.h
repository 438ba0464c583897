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

// Searches from `games` for `steps` steps with the generator seeded by `seed`
// and leaves the best set found in `games`. Returns its distance to the stated
// figures (0: every figure met). `report` prints the progress now and then.
long refine_recorded_games(std::vector<SearchGame>& games, std::uint64_t seed, long steps, bool report);

// Prints each figure that the search steers, stated and reached, for `games`.
void print_search_figures(const std::vector<SearchGame>& games);

}  // namespace rowstack::recorded
