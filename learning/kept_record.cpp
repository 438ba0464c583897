/*
 * Copies a learning record into one side's fields of the game state, singly or for a whole file in
 * turn.
 */
#include "learning/kept_record.h"

#include <cstddef>

#include "learning/learning_index.h"

namespace rowstack {

void keep_record(GameState& s, Side side, const LearningRecord& record) {
  s.record_board[side].assign(record.board);
  s.record_cell[side].assign(record.cell);
  s.record_weight[side] = record.weight;
  s.record_count[side] = record.count;
}

void read_through_keeping(GameState& s, Side side, const std::filesystem::path& path,
                          const std::function<void(const LearningRecord&)>& take) {
  read_learning_records(path, std::size_t{1} << 20, [&](const LearningRecord& record) {
    // Kept before it is handed on, so take already finds this record in the state.
    keep_record(s, side, record);
    take(record);
  });
}

}  // namespace rowstack
