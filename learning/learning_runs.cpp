#include "learning/learning_runs.h"

#include "learning/learning_append.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"

#include <string>

namespace rowstack {

void append_learning_run(Game& game, const Side& file_owner, RunView view, int sign) {
  game.*file_owner.learning_file_name = Text(file_owner.learning_file);
  const std::int64_t n = game.move_count;
  game.record_count_value = 1;
  if (run_start_weight(n) != 0) game.run_weight = sign * run_start_weight(n);

  std::string records;
  std::int64_t lines = 0;
  for_each_run_record(game, n, view, sign, [&](const Text& board, const Text& cell, std::int64_t weight) {
    records += learning_record_line(board, cell, weight, game.record_count_value);
    ++lines;
  });
  platform::FileTable& files = game.files();
  const std::filesystem::path path = files.folder() / file_owner.learning_file;
  const LearningAppend done = append_learning_records(files, file_owner.learning_file,
                                                      learning_cache_of(game).for_file(path), records);
  // The weight steps once for every record written, as the writer's own
  // count of the run.
  if (done.opened) game.run_weight -= sign * lines;
  files.tell_unsaved(file_owner.learning_file, done.error, done.lost, {"record", "records"});
}

void confirm_learning_runs(Game& game) {
  if (!game.learning_memory) return;
  platform::FileTable& files = game.files();
  for (const Side* owner : {&side_x, &side_o}) {
    LearningFileIndex* index = learning_cache_of(game).find(files.folder() / owner->learning_file);
    if (index == nullptr || index->unconfirmed().empty()) continue;
    const LearningAppend done = confirm_learning_records(files, owner->learning_file, *index);
    files.tell_unsaved(owner->learning_file, done.error, done.lost, {"record", "records"});
  }
}

}  // namespace rowstack
