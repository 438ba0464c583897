#pragma once
// The first four moves of the recorded games, fitted on their own: the
// openings tables and the boards of one and two marks depend on nothing else.

#include <vector>

#include "tools/recorded_games_play.h"
#include "tools/recorded_games_search.h"

namespace rowstack::recorded {

// Gives the games that keep fewer than four moves new second, third and fourth
// moves until every figure of the openings and of the boards of one and two
// marks is met (or `steps` run out), and plays each changed game on from its
// new opening to its own length. With `crowded`, the most entries on a board
// of two marks and of one pair off the empty board are fitted too. Returns the
// distance left (0: all met).
long fit_openings(std::vector<SearchGame>& games, long steps, bool crowded, Rng& rng);

}  // namespace rowstack::recorded
