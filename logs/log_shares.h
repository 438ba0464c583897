#pragma once
// A share of the game log as the whole number that the log line shows.

#include <cstdint>

namespace rowstack {

// The share rounded to the nearest whole number, halves to even. A share with
// no such 32-bit number (a total of 0, or learning weights that push a share
// beyond the 32-bit range) is written as 0 when it is not a number and as the
// nearest 32-bit limit otherwise, so the line keeps its form.
std::int32_t nearest_int32(double share);

}  // namespace rowstack

namespace rowstack {

struct GameState;

// The log's steps after both sides are scored: 1 added to each total, the
// scores summed in, and the two shares worked out in the log's precisions.
void compute_shares(GameState& state);

}  // namespace rowstack
