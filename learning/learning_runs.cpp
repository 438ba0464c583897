#include "learning/learning_runs.h"

#include "learning/learning_append.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rowstack {

void append_learning_run(Game& game, const Side& file_owner, RunView view, int sign) {
  game.*file_owner.learning_file_name = Text(file_owner.learning_file);
  const std::int64_t n = game.move_count;
  game.record_count_value = 1;
  if (run_start_weight(n) != 0) game.run_weight = sign * run_start_weight(n);

  // The run's lines, and where each ends, to tell how many records a failed
  // write lost.
  std::string records;
  std::vector<std::uint64_t> line_ends;
  for_each_run_record(game, n, view, sign, [&](const Text& board, const Text& cell, std::int64_t weight) {
    records += learning_record_line(board, cell, weight, game.record_count_value);
    line_ends.push_back(records.size());
  });
  platform::FileTable& files = game.files();
  const std::filesystem::path path = files.folder() / file_owner.learning_file;
  const LearningAppend done = append_learning_records(files, file_owner.learning_file,
                                                      learning_cache_of(game).for_file(path), records);
  // The weight steps once for every record written, as the writer's own
  // count of the run.
  if (done.opened) game.run_weight -= sign * static_cast<std::int64_t>(line_ends.size());

  const std::uint64_t kept = done.written >= done.records_at ? done.written - done.records_at : 0;
  const auto lost =
      static_cast<std::size_t>(line_ends.end() - std::upper_bound(line_ends.begin(), line_ends.end(), kept));
  files.tell_unsaved(file_owner.learning_file, done.error, lost, {"record", "records"});
}

}  // namespace rowstack
