/*
 * Totals one side's learning file: the old results are reset, then the cached index gives the sum
 * and last record, or failing that every record is read.
 */
#include "learning/learning_count.h"

#include "learning/kept_record.h"
#include "learning/learning_cache.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace rowstack {

void count_learning_file(Game& game, Side side) {
  // Reset before the file is looked up, so a missing one leaves zeros.
  game.record_board[side].clear();
  game.record_cell[side].clear();
  game.record_weight[side] = 0;
  game.record_count[side] = 0;
  game.learn_total = 0;
  game.learning_file_name[side] = learning_file(side);
  const std::filesystem::path path = game.files().folder() / learning_file(side);
  const auto stamp = platform::stat_file(path);
  if (!stamp) return;
  LearningFileIndex& index = learning_cache_of(game).for_file(path);
  // With no board given, an index built for one board is rebuilt whole, since it has no count sum.
  if (index.refresh(path, *stamp)) {
    game.learn_total = index.count_total();
    if (const auto last = index.last_record()) keep_record(game, side, *last);
    return;
  }
  // No index: read the file through (nothing when it cannot be read).
  std::uint64_t total = 0;
  read_through_keeping(game, side, path, [&](const LearningRecord& record) {
    total += static_cast<std::uint64_t>(record.count);
  });
  // Summed unsigned, so overflow wraps.
  game.learn_total = static_cast<std::int64_t>(total);
}

}  // namespace rowstack
