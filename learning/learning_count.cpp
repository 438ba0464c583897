#include "learning/learning_count.h"

#include "learning/learning_index.h"
#include "learning/learning_cache.h"

namespace rowstack {

void count_learning_file(Game& game, const Side& side) {
  game.*side.record_board = "";
  game.*side.record_cell = "";
  game.*side.record_weight = 0;
  game.*side.record_count = 0;
  game.learn_total = 0;
  game.*side.learning_file_name = Text(side.learning_file);
  if (game.files().file_exists(side.learning_file) == 0) return;
  const std::filesystem::path path = game.files().folder() / side.learning_file;
  const auto keep = [&](const LearningRecord& record) {
    game.*side.record_board = Text(record.board);
    game.*side.record_cell = Text(record.cell);
    game.*side.record_weight = record.weight;
    game.*side.record_count = record.count;
  };
  LearningFileIndex& index = learning_cache_of(game).for_file(path);
  if (index.refresh(path)) {
    game.learn_total = index.count_total();
    if (const auto last = index.last_record()) keep(*last);
    return;
  }
  // No index: read the file through (nothing when it cannot be read).
  std::uint64_t total = 0;
  read_learning_records(path, std::size_t{1} << 20, [&](const LearningRecord& record) {
    total += static_cast<std::uint64_t>(record.count);
    keep(record);
  });
  game.learn_total = static_cast<std::int64_t>(total);
}

}  // namespace rowstack
