#include "learning/learning_lookup.h"

#include "learning/kept_record.h"
#include "learning/learning_cache.h"
#include "learning/learning_index.h"
#include "learning/learning_record.h"

namespace rowstack {

void score_learning_file(Game& game, const Side& side) {
  (game.*side.learning_file_name).assign(side.learning_file);
  // One look at the file tells both whether it is there and whether the
  // index still shows it.
  const auto [path, index] = learning_cache_of(game).file_in(game.files().folder(), side.learning_file);
  const auto stamp = platform::stat_file(path);
  if (!stamp) return;
  MoveScoreTable& scores = game.*side.move_score;

  if (const auto key = board_key(game.board_string)) {
    if (index.refresh(path, *stamp, *key)) {
      index.add_weights(*key, scores);
      if (const auto last = index.last_record()) keep_record(game, side, *last);
      return;
    }
  }
  // A board that no record of the index can hold, or no index: read the
  // file through (nothing at all when it cannot be read).
  read_through_keeping(game, side, path, [&](const LearningRecord& record) {
    if (record.board != game.board_string) return;
    if (const auto cell = cell_index_of(record.cell)) {
      auto& score = scores[static_cast<std::size_t>(*cell)];
      score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score) +
                                        static_cast<std::uint64_t>(record.weight));
    }
  });
}

}  // namespace rowstack
