#include "learning/learning_append.h"

#include "learning/learning_record.h"
#include "platform/file_bytes.h"

namespace rowstack {

namespace {

// True when the file is missing or empty, or its last byte ends a line: a new
// record may then start right at its end.
bool learning_file_ends_a_line(const platform::FileBytesReader& reader) {
  if (!reader.is_open()) return true;
  const auto stamp = reader.stamp();
  if (!stamp || stamp->size == 0) return true;
  char last = 0;
  const auto got = reader.read_at(stamp->size - 1, &last, 1);
  return !got || *got != 1 || is_learning_line_end(static_cast<unsigned char>(last));
}

}  // namespace

LearningAppend append_learning_records(platform::FileTable& files, std::string_view name,
                                       LearningFileIndex& index, std::string_view records) {
  const std::filesystem::path path = files.folder() / std::filesystem::path(std::string(name));
  const bool writes = !records.empty();
  LearningAppend result;
  // Opened, and so made when missing, before it is locked: the append that
  // makes the file is then stamped under the lock like every other.
  result.opened = files.open_file(name, platform::FileMode::append, 1);
  if (!result.opened) {
    result.error = files.open_error();
    return result;
  }
  // Another instance of the game appending to the file meanwhile waits: its
  // write in progress could show an end cut inside a line that is not one,
  // and have a needless line end written. The stamps that tell the index
  // what this append did are taken while the lock is held, so that a change
  // made by another program before it was had cannot pass for the game's.
  const platform::FileBytesReader held(path);
  const bool locked = writes && held.hold_exclusively();
  const std::optional<platform::FileStamp> before = locked ? held.stamp() : std::nullopt;
  const bool end_open_line = writes && !learning_file_ends_a_line(held);

  if (end_open_line) {
    files.print_to_file(1, "", 0, 1);
    result.records_at = 2;
  }
  if (writes) files.print_to_file(1, records, 0, 0);
  // Everything goes out in one write at the close.
  platform::WriteOutcome outcome;
  const bool ok = files.close_file(1, &outcome);
  result.error = outcome.error;
  result.written = outcome.written;
  if (writes) index.appended(before, locked ? held.stamp() : std::nullopt, outcome.written, ok);
  return result;
}

}  // namespace rowstack
