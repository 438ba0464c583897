#include "learning/learning_count.h"

#include "learning/learning_index.h"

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
  LearningFileIndex& index = game.learning_cache.for_file(path);
  if (!index.refresh(path)) return;
  game.learn_total = index.count_total();
  if (const auto last = index.last_record()) {
    game.*side.record_board = Text(last->board);
    game.*side.record_cell = Text(last->cell);
    game.*side.record_weight = last->weight;
    game.*side.record_count = last->count;
  }
}

}  // namespace rowstack
