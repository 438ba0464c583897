#include "logs/log_shares.h"

#include <cmath>
#include <limits>

#include "board/game_state.h"
#include "logs/score_totals.h"

namespace rowstack {

// Rounds with the current (to-nearest, ties-to-even) mode, and pins the cases
// that have no 32-bit result instead of converting them undefinedly.
std::int32_t nearest_int32(double share) {
  if (std::isnan(share)) {
    return 0;
  }
  const double rounded = std::nearbyint(share);
  if (rounded >= 2147483648.0) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded < -2147483648.0) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace rowstack

namespace rowstack {

// Single-precision totals and products, a single-precision sum held as a
// double, a double quotient rounded to single: each step exactly as the log
// has always made it, since a wider shortcut changes the written shares.
void compute_shares(GameState& s) {
  s.total[side_x] = s.total[side_x] + 1.0f;
  s.total[side_o] = s.total[side_o] + 1.0f;
  sum_move_scores(s, side_x);
  sum_move_scores(s, side_o);
  const float total = s.total[side_x] + s.total[side_o];
  s.score_total = total;
  for (Side side : kBothSides) {
    s.percent[side] = static_cast<float>(static_cast<double>(s.total[side]) / s.score_total);
  }
  for (Side side : kBothSides) s.percent[side] = s.percent[side] * 100.0f;
}

}  // namespace rowstack
