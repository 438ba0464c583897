#include "logs/score_totals.h"

namespace rowstack {

// Adds the side's scores in cell-index order, each converted straight from
// 64 bits to single precision; the running total is never held wider, so the
// log's shares come out the same on every machine.
void sum_move_scores(GameState& state, Side side) {
  float& total = state.total[side];
  for (const std::int64_t score : state.move_score[side]) {
    const float addend = static_cast<float>(score);
    const float sum = total + addend;
    total = sum;
  }
}

}  // namespace rowstack
