/*
 * Writes one side's run of a finished game to a learning file and later settles records whose
 * saving is still unconfirmed. A run is built in memory first, then goes out in a single append
 * through the file's cached index, and losses are told through the file table. Confirming goes
 * over both sides' files and leaves alone those with nothing unconfirmed.
 */
#include "learning/learning_runs.h"

#include "learning/learning_append.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"

#include <string>

namespace rowstack {

void append_learning_run(Game& game, Side file_owner, RunView view, int sign) {
  const std::string_view name = learning_file(file_owner);
  game.learning_file_name[file_owner] = name;
  const std::int64_t n = game.move_count;
  game.record_count_value = 1;
  // An empty run leaves the previous run_weight standing. For n = 5 and sign -1 it starts at -7;
  // the run has 3 + 3 + 1 = 7 records, so stepping once per record ends at 0.
  if (run_start_weight(n) != 0) game.run_weight = sign * run_start_weight(n);

  std::string records;
  std::int64_t lines = 0;
  for_each_run_record(game, n, view, sign, [&](const Board& board, Cell cell, std::int64_t weight) {
    append_learning_record_line(records, board_text(board).view(), cell_name(cell), weight, game.record_count_value);
    ++lines;
  });
  platform::FileTable& files = game.files();
  const std::filesystem::path path = files.folder() / name;
  const LearningAppend done = append_learning_records(files, name, learning_cache_of(game).for_file(path), records);
  // The weight steps once for every record written, as the writer's own
  // count of the run.
  if (done.opened) game.run_weight -= sign * lines;
  files.tell_unsaved(name, done.error, done.lost, {"record", "records"});
}

void confirm_learning_runs(Game& game) {
  if (!game.learning_memory) return;
  platform::FileTable& files = game.files();
  for (Side owner : kBothSides) {
    const std::string_view name = learning_file(owner);
    LearningFileIndex* index = learning_cache_of(game).find(files.folder() / name);
    if (index == nullptr || index->unconfirmed().empty()) continue;
    const LearningAppend done = confirm_learning_records(files, name, *index);
    files.tell_unsaved(name, done.error, done.lost, {"record", "records"});
  }
}

}  // namespace rowstack
