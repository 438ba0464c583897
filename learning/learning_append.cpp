#include "learning/learning_append.h"

#include <optional>

#include "learning/learning_record.h"
#include "platform/file_bytes.h"

namespace rowstack {

namespace {

// True when the file, whose stamp `reader` took, is missing or empty, or its
// last byte ends a line: a new record may then start right at its end.
bool learning_file_ends_a_line(const platform::FileBytesReader& reader,
                               const std::optional<platform::FileStamp>& stamp) {
  if (!reader.is_open() || !stamp || stamp->size == 0) return true;
  char last = 0;
  const auto got = reader.read_at(stamp->size - 1, &last, 1);
  return !got || *got != 1 || is_learning_line_end(static_cast<unsigned char>(last));
}

// Whether `path` names the file that `written` (the file open for the
// append) is: a file replaced by rename or removed since it was opened is not
// what the name holds any more.
bool path_names(const std::filesystem::path& path, const std::optional<platform::FileStamp>& written) {
  const auto named = platform::stat_file(path);
  return named && written && named->same_file(*written);
}

}  // namespace

LearningAppend append_learning_records(platform::FileTable& files, std::string_view name,
                                       LearningFileIndex& index, std::string_view records,
                                       const platform::WaitClock& clock) {
  const std::filesystem::path path = files.folder() / std::filesystem::path(std::string(name));
  LearningAppend result;
  if (records.empty()) {
    result.opened = files.open_file(name, platform::FileMode::append, 1);
    result.error = result.opened ? 0 : files.open_error();
    files.close_file(1);
    return result;
  }
  // Another instance of the game appending to the file meanwhile waits: its
  // write in progress could show an end cut inside a line that is not one,
  // and have a needless line end written. The stamps that tell the index
  // what this append did are taken while the lock is held, so that a change
  // made by another program before it was had cannot pass for the game's.
  // The file is opened, and so made when missing, before it is locked: the
  // append that makes the file is then stamped under the lock like every
  // other. A program that held the lock may have replaced the file by
  // rename meanwhile: the lock then guards a file that no name holds, and
  // the file that the name holds now is opened and locked instead, within
  // the same wait.
  const std::int64_t deadline = clock.now_ns() + platform::kLockWaitNs;
  std::optional<platform::FileBytesReader> held;
  std::optional<platform::FileStamp> written, reads;
  bool locked = false;
  for (bool last_look = false;;) {
    result.opened = files.open_file(name, platform::FileMode::append, 1);
    if (!result.opened) {
      result.error = files.open_error();
      return result;
    }
    held.emplace(path);
    written = files.stamp_of(1);
    // Once the wait is over, one more try and no waiting.
    locked = held->hold_exclusively_until(last_look ? 0 : deadline, clock);
    reads = held->stamp();
    if (reads && written && reads->same_file(*written) && path_names(path, written)) break;
    // The name holds another file: it is opened again, and after the wait
    // once more at most, to be written without the lock whatever it holds.
    if (last_look) {
      locked = false;
      break;
    }
    last_look = !locked || clock.now_ns() >= deadline;
    files.close_file(1);
    held.reset();
  }
  // The stamp just taken under the lock is the file before the write.
  const std::optional<platform::FileStamp> before = locked ? reads : std::nullopt;
  if (!learning_file_ends_a_line(*held, reads)) {
    files.print_to_file(1, "", 0, 1);
    result.records_at = 2;
  }
  files.print_to_file(1, records, 0, 0);
  // Everything goes out in one write at the close.
  platform::WriteOutcome outcome;
  const bool ok = files.close_file(1, &outcome);
  result.error = outcome.error;
  result.written = outcome.written;
  index.appended(before, locked ? held->stamp() : std::nullopt, outcome.written, ok);
  // Without the lock, or ignoring it, another program may have replaced the
  // file during the write: what went out then went to a file that no name
  // holds.
  if (outcome.written > 0 && !path_names(path, written)) {
    result.error = platform::kReplacedMeanwhile;
    result.written = 0;
  }
  return result;
}

}  // namespace rowstack
