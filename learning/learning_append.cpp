#include "learning/learning_append.h"

#include <optional>

#include "learning/learning_record.h"
#include "learning/unconfirmed_records.h"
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
  UnconfirmedRecords& unconfirmed = index.unconfirmed();
  if (records.empty() && unconfirmed.empty()) {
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
      result.lost = count_records(records);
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
  // Records that earlier appends wrote without the lock are looked for now
  // that the file is held, or the wait is over: a program that held the
  // lock when they went out has renamed its copy over the file by now, or
  // held the lock all through the wait.
  UnconfirmedLook look;
  if (!unconfirmed.empty()) look = look_for_unconfirmed(unconfirmed, *held);
  result.lost = look.lost;
  result.error = look.error;
  const std::string_view again = look.again;
  if (again.empty() && records.empty()) {
    files.close_file(1);
    return result;
  }
  // The stamp just taken under the lock is the file before the write.
  const std::optional<platform::FileStamp> before = locked ? reads : std::nullopt;
  if (!learning_file_ends_a_line(*held, reads)) {
    files.print_to_file(1, "", 0, 1);
    result.records_at = 2;
  }
  files.print_to_file(1, again, 0, 0);
  files.print_to_file(1, records, 0, 0);
  // Everything goes out in one write at the close.
  platform::WriteOutcome outcome;
  const bool ok = files.close_file(1, &outcome, !locked);
  result.written = outcome.written;
  index.appended(before, locked ? held->stamp() : std::nullopt, outcome.written, ok);
  // What went out whole, of the records written again and of the new ones.
  const std::size_t kept = outcome.written >= result.records_at ? outcome.written - result.records_at : 0;
  const std::string_view kept_again = whole_records(again, kept);
  const std::string_view kept_new = whole_records(records, kept > again.size() ? kept - again.size() : 0);
  // Each kept part is the start of its whole: what is missed is the rest.
  std::size_t missed = count_records(again.substr(kept_again.size())) + count_records(records.substr(kept_new.size()));
  int why = outcome.error;
  if (!locked && held->is_open()) {
    // Without the lock: the program that holds it may be copying the file
    // to rename the copy over it. A later look tells.
    const std::uint64_t at = outcome.ends_at - outcome.written + result.records_at;
    if (!kept_again.empty()) unconfirmed.runs.push_back({at, std::string(kept_again), true});
    if (!kept_new.empty()) unconfirmed.runs.push_back({at + again.size(), std::string(kept_new), false});
  } else if (outcome.written > 0 && !path_names(path, written)) {
    // Under the lock, by a program that ignores it, or to a file that
    // cannot be read for a look: the file was replaced during the write,
    // and what went out went to a file that no name holds.
    missed = count_records(again) + count_records(records);
    why = platform::kReplacedMeanwhile;
    result.written = 0;
  }
  result.lost += missed;
  if (missed > 0 && result.error == 0) result.error = why;
  return result;
}

LearningAppend confirm_learning_records(platform::FileTable& files, std::string_view name,
                                        LearningFileIndex& index, const platform::WaitClock& clock) {
  LearningAppend result;
  // A second look for what the first wrote again without the lock.
  for (int look = 0; look < 2 && !index.unconfirmed().empty(); ++look) {
    const LearningAppend done = append_learning_records(files, name, index, {}, clock);
    if (done.lost > 0 && result.error == 0) result.error = done.error;
    result.lost += done.lost;
  }
  // What no look could reach, a file that cannot be opened.
  UnconfirmedRecords& left = index.unconfirmed();
  if (!left.empty()) {
    if (result.error == 0) result.error = files.open_error();
    for (const UnconfirmedRecords::Run& run : left.runs) result.lost += count_records(run.records);
    left.runs.clear();
  }
  return result;
}

}  // namespace rowstack
