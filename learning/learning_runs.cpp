#include "learning/learning_runs.h"

#include "learning/learning_index.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"
#include "platform/file_bytes.h"

namespace rowstack {

namespace {

// True when the file is missing or empty, or its last byte ends a line: a new
// record may then start right at its end.
bool learning_file_ends_a_line(const std::filesystem::path& path) {
  platform::FileBytesReader reader(path);
  if (!reader.is_open()) return true;
  const auto stamp = reader.stamp();
  if (!stamp || stamp->size == 0) return true;
  char last = 0;
  const auto got = reader.read_at(stamp->size - 1, &last, 1);
  return !got || *got != 1 || is_learning_line_end(static_cast<unsigned char>(last));
}

}  // namespace

void append_learning_run(Game& game, const Side& file_owner, RunView view, int sign) {
  platform::FileTable& files = game.files();
  game.*file_owner.learning_file_name = Text(file_owner.learning_file);
  const std::filesystem::path path = files.folder() / file_owner.learning_file;
  const std::int64_t n = game.move_count;
  const bool writes = run_start_weight(n) != 0;

  LearningFileIndex& index = learning_cache_of(game).for_file(path);
  if (writes) index.before_append(path);
  // A line that an interrupted append left unfinished is ended first, so
  // that the new records stand on lines of their own.
  const bool end_open_line = writes && !learning_file_ends_a_line(path);

  const bool opened = files.open_file(file_owner.learning_file, platform::FileMode::append, 1);
  game.record_count_value = 1;
  if (writes) game.run_weight = sign * run_start_weight(n);

  if (opened && writes) {
    if (end_open_line) files.print_to_file(1, "", 0, 1);
    for_each_run_record(game, n, view, sign, [&](const Text& board, const Text& cell, std::int64_t) {
      write_learning_record(files, 1, board, cell, game.run_weight, game.record_count_value);
      game.run_weight -= sign;
    });
  }
  // The whole run goes out in one write at the close.
  platform::WriteOutcome outcome;
  const bool ok = opened && files.close_file(1, &outcome);
  if (writes) index.after_append(path, outcome.written, ok);
}

}  // namespace rowstack
