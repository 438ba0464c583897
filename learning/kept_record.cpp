#include "learning/kept_record.h"

#include <cstddef>

#include "learning/learning_index.h"

namespace rowstack {

void keep_record(GameState& s, const Side& side, const LearningRecord& record) {
  s.*side.record_board = Text(record.board);
  s.*side.record_cell = Text(record.cell);
  s.*side.record_weight = record.weight;
  s.*side.record_count = record.count;
}

void read_through_keeping(GameState& s, const Side& side, const std::filesystem::path& path,
                          const std::function<void(const LearningRecord&)>& take) {
  read_learning_records(path, std::size_t{1} << 20, [&](const LearningRecord& record) {
    keep_record(s, side, record);
    take(record);
  });
}

}  // namespace rowstack
