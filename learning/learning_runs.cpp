#include "learning/learning_runs.h"

#include "learning/learning_index.h"
#include "learning/learning_cache.h"
#include "learning/learning_record.h"
#include "platform/file_bytes.h"

#include <algorithm>
#include <string>
#include <vector>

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

  // Where each record's line ends in what the run writes, to tell how many
  // records a failed write lost.
  std::vector<std::uint64_t> line_ends;
  if (writes) {
    std::uint64_t at = 0;
    if (opened && end_open_line) {
      files.print_to_file(1, "", 0, 1);
      at = 2;
    }
    for_each_run_record(game, n, view, sign, [&](const Text& board, const Text& cell, std::int64_t weight) {
      at += learning_record_line(board, cell, weight, game.record_count_value).size();
      line_ends.push_back(at);
      if (!opened) return;
      write_learning_record(files, 1, board, cell, game.run_weight, game.record_count_value);
      game.run_weight -= sign;
    });
  }
  // The whole run goes out in one write at the close.
  platform::WriteOutcome outcome;
  const bool ok = opened && files.close_file(1, &outcome);
  if (writes) index.after_append(path, outcome.written, ok);
  const auto lost = static_cast<std::size_t>(
      line_ends.end() - std::upper_bound(line_ends.begin(), line_ends.end(), std::uint64_t{outcome.written}));
  if (lost > 0) {
    files.tell_unsaved(file_owner.learning_file, opened ? outcome.error : files.open_error(),
                       std::to_string(lost) + (lost == 1 ? " record not saved" : " records not saved"));
  }
}

}  // namespace rowstack
